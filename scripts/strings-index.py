#!/usr/bin/env python3
"""Writes the C++ source of StringTableIndex: for every key of the base language's .strings
tables, the table that answers it (the last by name, as the merged lookup reads them); then for
every key only a translation's tables have (the *.lproj folders beside the base one), the table
that first has it. A key the index lacks is in no table of any language.

Usage: strings-index.py LPROJ_FOLDER OUTPUT.cpp

The reader follows Localization::parseStrings: `"key" = "value";` and `"key";` entries, quoted
strings with the escapes \\" \\\\ \\n \\t \\r \\' and \\Uxxxx, bare words of letters, digits and
"_.-", /* */ and // comments. A table it cannot read to the end keeps the keys before the fault,
as the lookup does.
"""
import os
import sys


def parse_keys(text):
    keys = []
    pos = 0
    if text.startswith("\ufeff"):
        pos = 1
    n = len(text)

    def skip(pos):
        while True:
            while pos < n and text[pos].isspace():
                pos += 1
            if text.startswith("//", pos):
                end = text.find("\n", pos)
                pos = n if end < 0 else end
            elif text.startswith("/*", pos):
                end = text.find("*/", pos + 2)
                if end < 0:
                    return None
                pos = end + 2
            else:
                return pos

    def token(pos):
        if pos >= n:
            return None, pos
        if text[pos] != '"':
            start = pos
            while pos < n and (text[pos].isascii() and (text[pos].isalnum() or text[pos] in "_.-")):
                pos += 1
            return (text[start:pos], pos) if pos > start else (None, pos)
        pos += 1
        out = []
        escapes = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "'": "'"}
        while pos < n and text[pos] != '"':
            c = text[pos]
            pos += 1
            if c != "\\":
                out.append(c)
                continue
            if pos >= n:
                break
            e = text[pos]
            pos += 1
            if e in "Uu":
                digits = text[pos:pos + 4]
                if len(digits) < 4 or any(d not in "0123456789abcdefABCDEF" for d in digits):
                    return None, pos
                out.append(chr(int(digits, 16)))
                pos += 4
            else:
                out.append(escapes.get(e, e))
        if pos >= n:
            return None, pos
        return "".join(out), pos + 1

    while True:
        pos = skip(pos)
        if pos is None or pos >= n:
            return keys
        key, pos = token(pos)
        if key is None:
            return keys
        pos = skip(pos)
        if pos is None:
            return keys
        if pos < n and text[pos] == ";":
            keys.append(key)
            pos += 1
            continue
        if pos >= n or text[pos] != "=":
            return keys
        pos = skip(pos + 1)
        if pos is None:
            return keys
        value, pos = token(pos)
        if value is None:
            return keys
        pos = skip(pos)
        if pos is None or pos >= n or text[pos] != ";":
            return keys
        keys.append(key)
        pos += 1


def cpp_string(text):
    out = []
    for b in text.encode("utf-8"):
        c = chr(b)
        if c == '"' or c == "\\":
            out.append("\\" + c)
        elif 0x20 <= b < 0x7F and c != "?":
            out.append(c)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def main():
    folder, output = sys.argv[1], sys.argv[2]
    parent = os.path.dirname(os.path.abspath(folder))
    translations = sorted(os.path.join(parent, d) for d in os.listdir(parent)
                          if d.endswith(".lproj") and os.path.join(parent, d) != os.path.abspath(folder))
    names = lambda lproj: {f[: -len(".strings")] for f in os.listdir(lproj) if f.endswith(".strings")}
    tables = sorted(set().union(names(folder), *(names(t) for t in translations)))

    def keys_of(lproj, table):
        path = os.path.join(lproj, table + ".strings")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8", errors="replace") as f:
            return parse_keys(f.read())

    owner = {}
    for number, table in enumerate(tables):
        for key in keys_of(folder, table):
            owner[key] = number  # a later table wins, as in the merged lookup
    for lproj in translations:
        for number, table in enumerate(tables):
            for key in keys_of(lproj, table):
                owner.setdefault(key, number)
    entries = sorted(owner.items(), key=lambda item: item[0].encode("utf-8"))
    lines = [
        "// Made by scripts/strings-index.py from the languages' tables; do not edit.",
        '#include "platform/foundation/StringTableIndex.h"',
        "",
        "#include <algorithm>",
        "#include <iterator>",
        "",
        "namespace {",
        "constexpr const char* kTables[] = {" + ", ".join(cpp_string(t) for t in tables) + "};",
        "struct Entry {",
        "  std::string_view key;",
        "  int table;",
        "};",
        "constexpr Entry kEntries[] = {",
    ]
    lines += ["    {%s, %d}," % (cpp_string(key), number) for key, number in entries]
    lines += [
        "};",
        "}  // namespace",
        "",
        "const char* StringTableIndex::tableOf(std::string_view key) {",
        "  const auto* at = std::lower_bound(std::begin(kEntries), std::end(kEntries), key,",
        "                                    [](const Entry& e, std::string_view k) { return e.key < k; });",
        "  return at != std::end(kEntries) && at->key == key ? kTables[at->table] : nullptr;",
        "}",
        "",
    ]
    text = "\n".join(lines)
    # Only a changed index is written, so that an edit of a value rebuilds nothing.
    if os.path.exists(output) and open(output, encoding="utf-8").read() == text:
        return
    with open(output + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
