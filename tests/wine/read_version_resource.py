#!/usr/bin/env python3
"""Reads TaveloGau.dll's version resource as Windows shows it in the file's
Properties, from the PE file alone, and checks it: file and product version
1.0.0, the product's name, and a description naming the simulators of the
DLL's width, 32-bit for an i386 DLL and 64-bit for an x86-64 one.

Usage: read_version_resource.py i386|x86-64 TaveloGau.dll
  exit 0 when the DLL is for that machine and its version resource is as above
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from read_dll_records import check, run  # noqa: E402  the PE file's reader

RT_VERSION = 16
DESCRIPTIONS = {
    "i386": "TaveloGau gauges for FSX and Prepar3D v1-v3 (32-bit)",
    "x86-64": "TaveloGau gauges for Prepar3D v4 and later (64-bit)",
}
STRINGS = {
    "FileVersion": "1.0.0",
    "ProductVersion": "1.0.0",
    "ProductName": "TaveloGau",
    "OriginalFilename": "TaveloGau.dll",
}


def resource_entries(image, offset):
    """The entries of the resource directory OFFSET bytes into the resources:
    (id, offset, is_directory) each."""
    directory = image.bytes_at_rva(image.resource_rva + offset, 16)
    named, numbered = struct.unpack_from("<HH", directory, 12)
    rows = image.bytes_at_rva(image.resource_rva + offset + 16, 8 * (named + numbered))
    entries = []
    for i in range(named + numbered):
        name, target = struct.unpack_from("<II", rows, 8 * i)
        entries.append((name, target & 0x7FFFFFFF, bool(target & 0x80000000)))
    return entries


def version_resource(image):
    """The bytes of version resource 1, in its one language."""
    types = [e for e in resource_entries(image, 0) if e[0] == RT_VERSION and e[2]]
    if not check(len(types) == 1, "the DLL has a version resource"):
        raise ValueError("no version resource")
    ids = resource_entries(image, types[0][1])
    check([e[0] for e in ids] == [1], "the version resource is number 1 alone")
    languages = resource_entries(image, ids[0][1])
    check([e[0] for e in languages] == [0x409], "the version resource is in U.S. English alone")
    rva, size = struct.unpack("<II", image.bytes_at_rva(image.resource_rva + languages[0][1], 8))
    return image.bytes_at_rva(rva, size)


def node(data, offset):
    """One block of the version resource at OFFSET: (key, value, children).
    A text value is returned as a string, a binary one as bytes."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    key_at = offset + 6
    key_end = key_at
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_at:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    if kind == 1:  # text: the length counts characters, the terminator among them
        value = data[value_at:value_at + 2 * value_length].decode("utf-16-le").rstrip("\0")
        value_end = value_at + 2 * value_length
    else:
        value = data[value_at:value_at + value_length]
        value_end = value_at + value_length
    children = []
    child = (value_end + 3) & ~3
    while child < offset + length:
        children.append(node(data, child))
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, children


def check_version(data, machine):
    key, fixed, children = node(data, 0)
    check(key == "VS_VERSION_INFO", "the resource is VS_VERSION_INFO, not %r" % key)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed)
    file_type = struct.unpack_from("<I", fixed, 36)[0]
    check(signature == 0xFEEF04BD, "the fixed file information's signature")
    check((file_ms, file_ls) == (0x00010000, 0), "the file version is 1.0.0.0: 0x%08x 0x%08x" % (file_ms, file_ls))
    check((product_ms, product_ls) == (0x00010000, 0), "the product version is 1.0.0.0")
    check(file_type == 2, "the file type is a DLL (2), not %d" % file_type)
    blocks = {name: grandchildren for name, _, grandchildren in children}
    tables = {name: entries for name, _, entries in blocks.get("StringFileInfo", [])}
    strings = {name: value for name, value, _ in tables.get("040904B0", tables.get("040904b0", []))}
    check(bool(strings), "a string table for U.S. English in UTF-16 (040904B0)")
    expected = dict(STRINGS, FileDescription=DESCRIPTIONS[machine])
    for name, value in expected.items():
        check(strings.get(name) == value, "%s is %r, expected %r" % (name, strings.get(name), value))
    translations = {name: value for name, value, _ in blocks.get("VarFileInfo", [])}
    check(translations.get("Translation") == struct.pack("<HH", 0x409, 1200),
          "the translation is U.S. English in UTF-16 (0x409, 1200)")
    return strings.get("FileDescription")


def check_version_resource(image, machine):
    description = check_version(version_resource(image), machine)
    return "version 1.0.0, %s" % description


if __name__ == "__main__":
    sys.exit(run(sys.argv, __doc__, "version resource", check_version_resource))
