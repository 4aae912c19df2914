#!/usr/bin/env python3
"""Writes the C++ source of the HTML named character reference tables.

Usage: html_references.py OUTPUT.cpp

The names come from Python's html.entities.html5: those that end in ";" are
stored without it, with their replacement text; those that are also
recognised without ";" make the legacy table. Both are sorted by bytes.
"""

import sys
from html.entities import html5

EXPECTED_NAMED = 2125
EXPECTED_LEGACY = 106


def cxx_literal(data):
    out = []
    for b in data:
        ch = chr(b)
        if b < 0x80 and (ch.isalnum() or ch in " !#%&'()*+,-./:;<=>[]^_{|}~"):
            out.append(ch)
        else:
            out.append(f"\\{b:03o}")
    return '"' + "".join(out) + '"'


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    output = argv[1]
    named = sorted(
        (k[:-1].encode("ascii"), v.encode("utf-8")) for k, v in html5.items() if k.endswith(";")
    )
    legacy = sorted(k.encode("ascii") for k in html5 if not k.endswith(";"))
    if len(named) != EXPECTED_NAMED or len(legacy) != EXPECTED_LEGACY:
        raise SystemExit(
            f"html.entities: {len(named)} named and {len(legacy)} legacy names, "
            f"expected {EXPECTED_NAMED} and {EXPECTED_LEGACY}"
        )
    names = {n for n, _ in named}
    missing = [n for n in legacy if n not in names]
    if missing:
        raise SystemExit(f"legacy names without a ';' form: {missing}")

    lines = [
        "// Generated from Python's html.entities.html5 by diagram/gen/html_references.py; do not edit.",
        '#include "diagram/text/html_references.hpp"',
        "",
        "namespace diagram::html {",
        "namespace {",
        "",
        "constexpr NamedReference kNamed[] = {",
    ]
    lines += [f"    {{{cxx_literal(n)}, {cxx_literal(v)}}}," for n, v in named]
    lines += ["};", "", "constexpr std::string_view kLegacy[] = {"]
    lines += [f"    {cxx_literal(n)}," for n in legacy]
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "std::span<const NamedReference> named_reference_table() noexcept { return kNamed; }",
        "std::span<const std::string_view> legacy_reference_names() noexcept { return kLegacy; }",
        "",
        "}  // namespace diagram::html",
        "",
    ]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv)
