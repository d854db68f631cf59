#!/usr/bin/env python3
"""Gives the resources of the installer the language Chinese (PRC), 0x0804.

The installer's compiler writes its own resources (dialogs, icons,
manifest) in English, 0x0409, and looks the icons up in English to give
the uninstaller its icon, so this runs on the installer once made
(!finalize in kelvane.nsi). Only the language entries' identifiers change,
in place, so no data moves; the installer's checksum, which covers all but
its first 512 bytes, is made again. The uninstaller the installer writes
copies its header, resources included. The one language serves all three
of the installer's (Simplified, Taiwan's and Hong Kong's Chinese): NSIS
writes every text of its dialogs from the language table it chose when
it starts, so no resource of its holds a text a user reads.

    reslang.py INSTALLER
"""
import struct
import sys
import zlib

CHINESE_PRC = 0x0804
# The installer's first header, after the program's header, on a 512-byte
# boundary: flags, signature, header length, length of all that follows
# (the checksum last).
FIRST_HEADER_SIGNATURE = b"\xef\xbe\xad\xdeNullsoftInst"
NO_CRC = 4


def resources(data):
    """The offset in the file of the resource directory."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + {0x10B: 96, 0x20B: 112}[magic]
    rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = optional + optional_size
    for i in range(sections):
        virtual_size, start, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        if rva and start <= rva < start + max(virtual_size, raw_size):
            return raw + rva - start
    raise ValueError("no resources")


def relanguage(data):
    base = resources(data)

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
        for k in range(named + numbered):
            yield base + offset + 16 + 8 * k

    def subdirectory(entry):
        return struct.unpack_from("<I", data, entry + 4)[0] & 0x7FFFFFFF

    for type_entry in entries(0):
        for name_entry in entries(subdirectory(type_entry)):
            languages = list(entries(subdirectory(name_entry)))
            if len(languages) != 1:
                raise ValueError(f"a resource in {len(languages)} languages")
            struct.pack_into("<I", data, languages[0], CHINESE_PRC)


def reseal(data):
    for first in range(512, len(data) - 28, 512):
        if data[first + 4:first + 20] == FIRST_HEADER_SIGNATURE:
            break
    else:
        raise ValueError("not an installer")
    flags = struct.unpack_from("<I", data, first)[0]
    following = struct.unpack_from("<I", data, first + 24)[0]
    if flags & NO_CRC:
        return
    end = first + following - 4
    struct.pack_into("<I", data, end, zlib.crc32(data[512:end]))


def main(path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    try:
        relanguage(data)
        reseal(data)
    except ValueError as error:
        sys.exit(f"{path}: {error}")
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
