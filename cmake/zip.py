#!/usr/bin/env python3
"""Packs FILE... (paths relative to the working folder, stored as given)
into ARCHIVE so that two builds of one release give the same bytes: the
files in the order named, each dated EPOCH (seconds since 1970, the
release's time), mode 644, and nothing of the file system's: no owner,
mode, access or change time (cmake -E tar stores them all, and the last
two are the build's own). Neither a web host nor Windows runs a file by
its mode.

A zip's own date is a local time without a zone; it is written in UTC,
and the exact time in UTC beside it (the extended-timestamp field, which
unzip sets a file's date from), so that the files of a release unpacked
on a host carry the release's date.

  zip.py ARCHIVE EPOCH FILE...
"""
import os
import struct
import sys
import time
import zipfile

archive, epoch, *names = sys.argv[1:]
epoch = int(epoch)
date = time.gmtime(epoch)[:6]
# 0x5455, 5 bytes: flags (the modification time only) and the time.
timestamp = struct.pack("<HHBI", 0x5455, 5, 1, epoch)
part = archive + ".part"
with zipfile.ZipFile(part, "w") as out:
    for name in names:
        info = zipfile.ZipInfo(name, date)
        info.create_system = 3  # Unix, whose mode bits follow
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        info.extra = timestamp
        with open(name, "rb") as f:
            out.writestr(info, f.read(), compresslevel=9)
os.replace(part, archive)
