#!/usr/bin/env python3
"""Packs a release's files as one zip (the site for a static host, the
Windows program alone), its files at the top in the order given, each
dated EPOCH (seconds, the release's time): the same bytes from every build
of a release, whoever builds it, where and when.

    archive.py ARCHIVE EPOCH DIR FILE...

A zip's own date is a local time without a zone; it is written in UTC,
and the exact time in UTC beside it (the extended-timestamp field, which
unzip sets a file's date from). Nothing else of the builder's files goes
in: not their other times, owner or mode.
"""
import os
import struct
import sys
import time
import zipfile

archive, epoch, folder, *files = sys.argv[1:]
epoch = int(epoch)
date = time.gmtime(epoch)[:6]
# 0x5455, 5 bytes: flags (the modification time only) and the time.
timestamp = struct.pack("<HHBI", 0x5455, 5, 1, epoch)

with zipfile.ZipFile(archive + ".new", "w") as z:
    for name in files:
        info = zipfile.ZipInfo(name, date)
        info.create_system = 3  # Unix, so that the mode below is read as one
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        info.extra = timestamp
        with open(os.path.join(folder, name), "rb") as f:
            z.writestr(info, f.read())
os.replace(archive + ".new", archive)
