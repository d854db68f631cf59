#!/usr/bin/env python3
"""Packs FILE... (paths relative to the working folder, stored as given)
into ARCHIVE so that two builds of one release give the same bytes: the
files in the order named, each dated EPOCH (seconds since 1970), written
in UTC since a zip's dates have no zone, mode 644, or 755 where the owner
may run it, and nothing else of the file system's: no owner, no access or
change time (cmake -E tar stores all three, and the last two are the
build's own).

  zip.py ARCHIVE EPOCH FILE...
"""
import os
import sys
import time
import zipfile

archive, epoch, *names = sys.argv[1:]
date = time.gmtime(int(epoch))[:6]
part = archive + ".part"
with zipfile.ZipFile(part, "w") as out:
    for name in names:
        info = zipfile.ZipInfo(name, date)
        info.create_system = 3  # Unix, whose mode bits follow
        mode = 0o755 if os.stat(name).st_mode & 0o100 else 0o644
        info.external_attr = (0o100000 | mode) << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(name, "rb") as f:
            out.writestr(info, f.read(), compresslevel=9)
os.replace(part, archive)
