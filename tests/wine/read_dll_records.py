#!/usr/bin/env python3
"""Reads TaveloGau.dll byte by byte as the simulator's panel system would.

From the PE file alone (no header of ours), it finds the exports ImportTable
and Linkage, follows Linkage to the two gauge headers, their mouse-area lists
and their element trees, at the byte offsets of the simulator's records (the
32-bit simulator's for an i386 DLL, the 64-bit successor's for an x86-64
one), and checks every value the module declares: ids, names, versions,
sizes, positions, flags, fonts, colours, callbacks present or absent, each
element pointing at its own gauge header, and every field the host owns 0.

Usage: read_dll_records.py i386|x86-64 TaveloGau.dll
  exit 0 when the DLL is for that machine and every check holds
"""
import struct
import sys

STATIC_IMAGE, NEEDLE, STRING, SLIDER, ICON = 0, 1, 2, 3, 4

# The simulator's record sizes and the offsets of the fields read here, with
# 4-byte packing on both: pointers are 4 bytes on i386 and 8 on x86-64.
LAYOUTS = {
    "i386": {
        "machine": 0x14C, "magic": 0x10B, "pointer": 4,
        "ImportTable": 16, "Linkage": 36, "GAUGEHDR": 252, "MOUSERECT": 44,
        "elements": {STATIC_IMAGE: 96, NEEDLE: 236, STRING: 324, SLIDER: 192, ICON: 140},
        "ImportTable.nullentry": 8,
        "Linkage.ModuleDeinit": 8, "Linkage.ModuleFlags": 12, "Linkage.ModulePriority": 16,
        "Linkage.ModuleVersion": 20, "Linkage.gauge_header_ptr": 24,
        "GAUGEHDR.elements_list": 8, "GAUGEHDR.routines": [12, 16, 20, 24, 28, 32, 36],
        "GAUGEHDR.size_x_mm": 44, "GAUGEHDR.mouse_rect": 80, "GAUGEHDR.gauge_callback": 84,
        "MOUSERECT.mouse_function": 36,
        "ELEMENT_HEADER.next_element": 40, "ELEMENT_HEADER.image_flags": 48,
        "STRING.source_var": 60, "STRING.img_size": 192, "STRING.colors": 208,
        "STRING.font_name": 248, "STRING.font_weight": 280, "STRING.font_charset": 284,
        "STRING.draw_text_flags": 288, "STRING.max_string_length": 292, "STRING.update_cb": 312,
        "ICON.switch_type": 92, "ICON.num_icons": 112, "ICON.update_cb": 132,
        "NEEDLE.reference": 104, "NEEDLE.nonlinearity_table": 112, "NEEDLE.update_cb": 224,
        "SLIDER.scale_x": 92, "SLIDER.scale_y": 136, "SLIDER.update_x_cb": 168,
        "SLIDER.update_y_cb": 172,
    },
    "x86-64": {
        "machine": 0x8664, "magic": 0x20B, "pointer": 8,
        "ImportTable": 24, "Linkage": 56, "GAUGEHDR": 352, "MOUSERECT": 52,
        "elements": {STATIC_IMAGE: 148, NEEDLE: 304, STRING: 420, SLIDER: 260, ICON: 176},
        "ImportTable.nullentry": 12,
        "Linkage.ModuleDeinit": 12, "Linkage.ModuleFlags": 20, "Linkage.ModulePriority": 24,
        "Linkage.ModuleVersion": 28, "Linkage.gauge_header_ptr": 32,
        "GAUGEHDR.elements_list": 12, "GAUGEHDR.routines": [20, 28, 36, 44, 52, 60, 68],
        "GAUGEHDR.size_x_mm": 84, "GAUGEHDR.mouse_rect": 132, "GAUGEHDR.gauge_callback": 140,
        "MOUSERECT.mouse_function": 36,
        "ELEMENT_HEADER.next_element": 48, "ELEMENT_HEADER.image_flags": 64,
        "STRING.source_var": 76, "STRING.img_size": 244, "STRING.colors": 268,
        "STRING.font_name": 336, "STRING.font_weight": 368, "STRING.font_charset": 372,
        "STRING.draw_text_flags": 376, "STRING.max_string_length": 380, "STRING.update_cb": 404,
        "ICON.switch_type": 116, "ICON.num_icons": 136, "ICON.update_cb": 164,
        "NEEDLE.reference": 140, "NEEDLE.nonlinearity_table": 148, "NEEDLE.update_cb": 288,
        "SLIDER.scale_x": 116, "SLIDER.scale_y": 172, "SLIDER.update_x_cb": 228,
        "SLIDER.update_y_cb": 236,
    },
}

# The radio's element chain, each the only child of the one before.
RADIO_ELEMENTS = [
    # type          resource  position    image flags
    (STATIC_IMAGE,  131,      (0, 0),     1),
    (STRING,        -1,       (30, 70),   7),
    (ICON,          134,      (96, 118),  3),
    (ICON,          132,      (102, 123), 3),
    (ICON,          132,      (27, 119),  3),
    (NEEDLE,        65535,    (42, 134),  3),
    (SLIDER,        140,      (44, 30),   3),
]

RADIO_AREAS = [
    # type  box                  cursor  flags       handler
    (1,     (0, 0, 0, 0),        -1,     0,          False),
    (2,     (91, 113, 52, 52),   5,      0x20820000, True),
    (2,     (106, 128, 21, 21),  5,      0x20820000, True),
    (2,     (32, 124, 20, 20),   5,      0x20820000, True),
    (2,     (113, 15, 24, 24),   5,      0x20000000, True),
    (2,     (42, 14, 30, 27),    5,      0x00800000, True),
    (3,     (0, 0, 0, 0),        -1,     0,          False),
    (0,     (0, 0, 0, 0),        -1,     0,          False),
]

failures = []


def check(holds, what):
    if not holds:
        failures.append(what)
    return holds


class Image:
    """The DLL file, read through the virtual addresses its records hold."""

    def __init__(self, data, machine_name):
        self.data = data
        self.layout = layout = LAYOUTS[machine_name]
        check(data[:2] == b"MZ", "the file starts with MZ")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        check(data[pe:pe + 4] == b"PE\0\0", "the PE signature")
        machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        if not check(machine == layout["machine"], "the machine is %s (0x%x)" % (machine_name, machine)):
            raise ValueError("not a DLL for %s" % machine_name)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        check(magic == layout["magic"], "a %s optional header" % ("PE32+" if layout["pointer"] == 8 else "PE32"))
        if magic == 0x20B:  # PE32+: an 8-byte image base, the data directories 16 bytes later
            self.image_base = struct.unpack_from("<Q", data, optional + 24)[0]
            directories = optional + 112
        else:
            self.image_base = struct.unpack_from("<I", data, optional + 28)[0]
            directories = optional + 96
        # The data directories: exports first, then imports, then resources.
        self.export_rva = struct.unpack_from("<I", data, directories)[0]
        self.resource_rva = struct.unpack_from("<I", data, directories + 16)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            entry = table + 40 * i
            name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
            vsize, vaddr, raw_size, raw_at = struct.unpack_from("<IIII", data, entry + 8)
            flags = struct.unpack_from("<I", data, entry + 36)[0]
            self.sections.append((name, vaddr, max(vsize, raw_size), raw_size, raw_at, flags))

    def section_of(self, rva):
        for section in self.sections:
            if section[1] <= rva < section[1] + section[2]:
                return section
        return None

    def bytes_at_rva(self, rva, size):
        section = self.section_of(rva)
        if section is None:
            raise ValueError("address 0x%x lies in no section" % (rva + self.image_base))
        _, vaddr, _, raw_size, raw_at, _ = section
        start = rva - vaddr
        chunk = self.data[raw_at + start:raw_at + min(start + size, raw_size)]
        return chunk + b"\0" * (size - len(chunk))  # past the raw data: zeros

    def read(self, va, size):
        return self.bytes_at_rva(va - self.image_base, size)

    def pointers(self, va, count):
        """COUNT pointers stored one after another at VA."""
        size = self.layout["pointer"]
        return struct.unpack("<" + ("I" if size == 4 else "Q") * count, self.read(va, size * count))

    def is_code(self, va):
        section = self.section_of(va - self.image_base) if va else None
        return section is not None and bool(section[5] & 0x20000000)  # executable

    def string(self, va):
        text = b""
        while not text.endswith(b"\0"):
            text += self.read(va + len(text), 1)
        return text[:-1].decode("ascii")

    def exports(self):
        directory = self.bytes_at_rva(self.export_rva, 40)
        count, names, functions, name_table, ordinals = struct.unpack_from("<IIIII", directory, 20)
        found = {}
        for i in range(names):
            name_rva = struct.unpack("<I", self.bytes_at_rva(name_table + 4 * i, 4))[0]
            ordinal = struct.unpack("<H", self.bytes_at_rva(ordinals + 2 * i, 2))[0]
            rva = struct.unpack("<I", self.bytes_at_rva(functions + 4 * ordinal, 4))[0]
            found[self.string(name_rva + self.image_base)] = rva + self.image_base
        return found


class Record:
    """A record's bytes, read by offset and checked by name."""

    def __init__(self, image, va, size, name):
        self.image, self.va, self.name = image, va, name
        self.layout = image.layout
        self.bytes = image.read(va, size)
        self.read_ranges = []

    def _take(self, fmt, offset):
        self.read_ranges.append((offset, offset + struct.calcsize(fmt)))
        return struct.unpack_from("<" + fmt, self.bytes, offset)

    def i32(self, offset):
        return self._take("i", offset)[0]

    def u32(self, offset):
        return self._take("I", offset)[0]

    def u16(self, offset):
        return self._take("H", offset)[0]

    def u8(self, offset):
        return self._take("B", offset)[0]

    def f32(self, offset):
        return self._take("f", offset)[0]

    def f64(self, offset):
        return self._take("d", offset)[0]

    def point(self, offset):
        return self._take("ii", offset)

    def pointer(self, offset):
        return self._take("I" if self.layout["pointer"] == 4 else "Q", offset)[0]

    def at(self, field):
        """The offset of FIELD in this machine's layout."""
        return self.layout[field]

    def raw(self, offset, size):
        self.read_ranges.append((offset, offset + size))
        return self.bytes[offset:offset + size]

    def expect(self, field, value, expected):
        check(value == expected, "%s.%s is %r, expected %r" % (self.name, field, value, expected))

    def expect_code(self, field, offset):
        va = self.pointer(offset)
        check(self.image.is_code(va), "%s.%s points into the code (0x%x)" % (self.name, field, va))

    def expect_rest_zero(self):
        """Every byte not read by a check above is a host field: 0."""
        taken = bytearray(len(self.bytes))
        for start, end in self.read_ranges:
            taken[start:end] = b"\1" * (end - start)
        for offset, byte in enumerate(self.bytes):
            if not taken[offset] and byte:
                check(False, "%s: byte %d is 0x%02x, where the host's fields must be 0"
                      % (self.name, offset, byte))
                return


def check_import_table(image, va):
    record = Record(image, va, image.layout["ImportTable"], "ImportTable")
    null = record.at("ImportTable.nullentry")
    record.expect("PANELSentry.fnID", record.u32(0), 0x0F)
    record.expect("PANELSentry.fnptr", record.pointer(4), 0)
    record.expect("nullentry.fnID", record.u32(null), 0)
    record.expect("nullentry.fnptr", record.pointer(null + 4), 0)


def check_linkage(image, va):
    record = Record(image, va, image.layout["Linkage"], "Linkage")
    pointer = image.layout["pointer"]
    gauges = record.at("Linkage.gauge_header_ptr")
    record.expect("ModuleID", record.u32(0), 0x13)
    record.expect_code("ModuleInit", 4)
    record.expect_code("ModuleDeinit", record.at("Linkage.ModuleDeinit"))
    record.expect("ModuleFlags", record.u32(record.at("Linkage.ModuleFlags")), 0)
    record.expect("ModulePriority", record.u32(record.at("Linkage.ModulePriority")), 0)
    record.expect("ModuleVersion", record.u32(record.at("Linkage.ModuleVersion")), 0x0900)
    record.expect("gauge_header_ptr[2]", record.pointer(gauges + 2 * pointer), 0)
    return record.pointer(gauges), record.pointer(gauges + pointer)


def check_gauge_header(image, va, name, default_size, has_areas):
    record = Record(image, va, image.layout["GAUGEHDR"], "GAUGEHDR " + name)
    record.expect("gauge_header_version", record.u32(0), 800)
    record.expect("gauge_name", image.string(record.pointer(4)), name)
    elements_list = record.pointer(record.at("GAUGEHDR.elements_list"))
    routines = ["query_routine", "install_routine", "initialize_routine", "update_routine",
                "generate_routine", "draw_routine", "kill_routine"]
    for field, offset in zip(routines, record.at("GAUGEHDR.routines")):
        record.expect_code(field, offset)
    record.expect_code("gauge_callback", record.at("GAUGEHDR.gauge_callback"))
    record.expect("size_x_mm", record.u32(record.at("GAUGEHDR.size_x_mm")), default_size)
    mouse_rect = record.pointer(record.at("GAUGEHDR.mouse_rect"))
    check((mouse_rect != 0) == has_areas, "%s has mouse areas: %s" % (name, has_areas))
    record.expect_rest_zero()
    (root,) = image.pointers(elements_list, 1)
    return root, mouse_rect


def check_mouse_areas(image, va):
    size = image.layout["MOUSERECT"]
    for i, (kind, box, cursor, flags, handler) in enumerate(RADIO_AREAS):
        record = Record(image, va + size * i, size, "MOUSERECT %d" % i)
        record.expect("rect_type", record.u32(0), kind)
        record.expect("relative_box", record._take("iiii", 4), box)
        record.expect("cursor", record.i32(20), cursor)
        record.expect("mouse_flags", record.u32(28), flags)
        if handler:
            record.expect_code("mouse_function", record.at("MOUSERECT.mouse_function"))
        record.expect_rest_zero()  # help_id, event_id, api_data, no handler


def check_header_common(record, kind, resource, position, flags, gauge, ofs=(0, 0)):
    record.expect("element_type", record.u32(0), kind)
    record.expect("resource_id", record.i32(4), resource)
    record.expect("position", record.point(8), position)
    record.expect("ofs", record.point(24), ofs)
    record.expect("gauge_header", record.pointer(32), gauge)
    record.expect("image_flags", record.i32(record.at("ELEMENT_HEADER.image_flags")), flags)
    return record.pointer(record.at("ELEMENT_HEADER.next_element"))


def check_string(record):
    colors = record.at("STRING.colors")
    record.expect("source_var[0].id", record.u32(record.at("STRING.source_var")), 23)
    record.expect("img_size", record.point(record.at("STRING.img_size")), (115, 26))
    record.expect("fg_color", record.u32(colors), 0x010101)
    record.expect("bg_color", record.u32(colors + 4), 0x000000)
    record.expect("hilite_color", record.u32(colors + 8), 0x5C5C5C)
    record.expect("font_name", record.raw(record.at("STRING.font_name"), 32), b"Quartz".ljust(32, b"\0"))
    record.expect("font_weight", record.i32(record.at("STRING.font_weight")), 700)
    record.expect("font_charset", record.u8(record.at("STRING.font_charset")), 1)
    record.expect("draw_text_flags", record.u32(record.at("STRING.draw_text_flags")), 1)
    record.expect("max_string_length", record.u16(record.at("STRING.max_string_length")), 6)
    record.expect_code("update_cb", record.at("STRING.update_cb"))


def check_icon(record):
    record.expect("switch_type", record.i32(record.at("ICON.switch_type")), 0)
    record.expect("num_icons", record.i32(record.at("ICON.num_icons")), 2)
    record.expect_code("update_cb", record.at("ICON.update_cb"))


def check_needle(record):
    record.expect("reference", record.point(record.at("NEEDLE.reference")), (0, 0))
    record.expect("nonlinearity_table", record.pointer(record.at("NEEDLE.nonlinearity_table")), 0)
    record.expect_code("update_cb", record.at("NEEDLE.update_cb"))


def check_slider(record):
    record.expect("scale_x", record.f64(record.at("SLIDER.scale_x")), 0.0)
    record.expect("scale_y", record.f64(record.at("SLIDER.scale_y")), 1.0)
    record.expect("update_x_cb", record.pointer(record.at("SLIDER.update_x_cb")), 0)
    record.expect_code("update_y_cb", record.at("SLIDER.update_y_cb"))


KIND_CHECKS = {STRING: check_string, ICON: check_icon, NEEDLE: check_needle, SLIDER: check_slider}


def check_radio_elements(image, root, gauge):
    va = root
    for i, (kind, resource, position, flags) in enumerate(RADIO_ELEMENTS):
        record = Record(image, va, image.layout["elements"][kind], "radio element %d" % (i + 1))
        ofs = (10, 10) if kind == NEEDLE else (0, 0)
        children = check_header_common(record, kind, resource, position, flags, gauge, ofs)
        KIND_CHECKS.get(kind, lambda r: None)(record)
        record.expect_rest_zero()
        last = i == len(RADIO_ELEMENTS) - 1
        if last:
            check(children == 0, "the last radio element has no children")
            break
        child, end = image.pointers(children, 2)
        check(end == 0, "radio element %d has one child" % (i + 1))
        va = child


def check_slat_placeholder(image, root, gauge):
    record = Record(image, root, image.layout["elements"][STATIC_IMAGE], "slat_placeholder")
    children = check_header_common(record, STATIC_IMAGE, 141, (0, 0), 1, gauge)
    check(children == 0, "the slat placeholder has no children")
    record.expect_rest_zero()


def run(argv, usage, what, checks):
    """The command line of a reader of the DLL: MACHINE and the DLL's path.
    Reads the file as a DLL for MACHINE, calls CHECKS(image, machine), which
    returns the line to print when every check holds, and prints every
    failure instead. Exit code: 0 all held, 1 a check failed, 2 a wrong
    command line."""
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(usage.strip())
        return 0
    if len(argv) != 3 or argv[1] not in LAYOUTS:
        print(usage.strip(), file=sys.stderr)
        return 2
    machine, path = argv[1], argv[2]
    try:
        with open(path, "rb") as file:
            image = Image(file.read(), machine)
        done = checks(image, machine)
    except (OSError, ValueError, KeyError, IndexError, UnicodeDecodeError, struct.error) as error:
        failures.append("cannot read the %s: %s" % (what, error))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("%s: %s" % (path, done))
    return 0


def check_records(image, machine):
    exports = image.exports()
    check(sorted(exports) == ["ImportTable", "Linkage"],
          "the exports are ImportTable and Linkage: %s" % sorted(exports))
    check_import_table(image, exports["ImportTable"])
    radio, slats = check_linkage(image, exports["Linkage"])
    radio_root, areas = check_gauge_header(image, radio, "Com_AR3201", 100, True)
    slat_root, _ = check_gauge_header(image, slats, "Becs", 1, False)
    check_mouse_areas(image, areas)
    check_radio_elements(image, radio_root, radio)
    check_slat_placeholder(image, slat_root, slats)
    return "both gauges, their areas and elements are as declared, at the %s offsets" % machine


if __name__ == "__main__":
    sys.exit(run(sys.argv, __doc__, "records", check_records))
