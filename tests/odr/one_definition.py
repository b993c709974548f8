#!/usr/bin/env python3
"""Fails when two headers define the same namespace-scope name.

Every translation unit that includes a header gets its definitions; when two
headers define one qualified name differently (an inline variable, a function
defined in the header, a class), the linker keeps one of them and which text or
code the program uses depends on link order. The compiler cannot see it: each
unit includes only one of the headers.

    one_definition.py FOLDER...   # exit 0 when no name is defined twice

Looks at namespace scope only (members live in their class, names in an
anonymous namespace in their unit). Functions count with their parameter
types, so overloads are fine.
"""
import os
import re
import sys

TOKEN = re.compile(r"::|->|[A-Za-z_]\w*|\d[\w.']*|\S")
TYPE_KEYS = {"class", "struct", "union", "enum"}
SKIPPED_STARTS = {"using", "typedef", "static_assert", "friend"}


def strip_source(text):
    """The text without comments, preprocessor lines and literal contents."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A directive runs to the first line end not escaped by "\".
            while i < n and not (text[i] == "\n" and text[i - 1] != "\\"):
                i += 1
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if c in " \t\r":
            out.append(c)
            i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")) or (
                c in "uUL8" and re.match(r'(u8|u|U|L)R"', text[i:i + 4])):
            start = text.index('"', i)
            paren = text.index("(", start)
            close = ")" + text[start + 1:paren] + '"'
            end = text.find(close, paren)
            end = n if end < 0 else end + len(close)
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tokens_with_lines(text):
    line = 1
    pos = 0
    for m in TOKEN.finditer(text):
        line += text.count("\n", pos, m.start())
        pos = m.start()
        yield m.group(), line


def drop_template_heads(stmt):
    """`template <...>` prefixes removed (their defaults hold "=")."""
    while len(stmt) > 1 and stmt[0] == "template" and stmt[1] == "<":
        depth, i = 0, 1
        while i < len(stmt):
            if stmt[i] == "<":
                depth += 1
            elif stmt[i] == ">":
                depth -= 1
                if depth == 0:
                    break
            i += 1
        stmt = stmt[i + 1:]
    return stmt


def top_level_index(stmt, wanted):
    depth = 0
    for i, t in enumerate(stmt):
        if depth == 0 and t in wanted:
            return i
        if t in "([":
            depth += 1
        elif t in ")]":
            depth -= 1
    return -1


def parameter_types(params):
    """Parameter list tokens -> the types alone, names and defaults dropped."""
    types, current, depth = [], [], 0
    for t in params + [","]:
        if t in "(<[":
            depth += 1
        elif t in ")>]":
            depth -= 1
        if t == "," and depth == 0:
            if "=" in current:
                current = current[:current.index("=")]
            if len(current) > 1 and re.match(r"[A-Za-z_]\w*$", current[-1]) and current[-2] not in ("::",):
                current = current[:-1]
            types.append(" ".join(current))
            current = []
        else:
            current.append(t)
    return ",".join(types) if types != [""] else ""


def qualified_name_before(stmt, end):
    """The (possibly qualified, possibly templated) name ending before `end`."""
    i = end - 1
    if i >= 0 and stmt[i] == ">":  # explicit specialisation arguments
        depth = 0
        while i >= 0:
            depth += stmt[i] == ">"
            depth -= stmt[i] == "<"
            i -= 1
            if depth == 0:
                break
    while i >= 0 and re.match(r"[A-Za-z_~]\w*$", stmt[i]):
        if i >= 1 and stmt[i - 1] == "::":
            i -= 2
        else:
            break
    return "".join(stmt[max(i, 0):end])


def definition(stmt, opened_brace):
    """(kind, name) that a namespace-scope statement defines, or None."""
    stmt = drop_template_heads(stmt)
    if not stmt or stmt[0] in SKIPPED_STARTS or stmt[0] == "extern" and "=" not in stmt:
        return None
    if "operator" in stmt:
        at = stmt.index("operator")
        paren = stmt.index("(", at + 2) if "(" in stmt[at + 2:] else -1
        if paren < 0 or not opened_brace:
            return None
        close = matching(stmt, paren)
        owner = qualified_name_before(stmt, at - 1) + "::" if at > 0 and stmt[at - 1] == "::" else ""
        name = owner + "".join(stmt[at:paren])
        return "function", name + "(" + parameter_types(stmt[paren + 1:close]) + ")"
    eq = top_level_index(stmt, {"="})
    paren = top_level_index(stmt, {"("})
    if eq >= 0 and (paren < 0 or eq < paren):
        end = eq
        while end > 0 and stmt[end - 1] == "]":  # array bounds
            end = max(i for i, t in enumerate(stmt[:end]) if t == "[")
        return "variable", qualified_name_before(stmt, end)
    for key in TYPE_KEYS:
        if key in stmt and opened_brace and (paren < 0 or stmt.index(key) < paren):
            at = stmt.index(key) + 1
            if at < len(stmt) and stmt[at] in ("class", "struct"):  # enum class
                at += 1
            end = at
            while end < len(stmt) and (re.match(r"[A-Za-z_]\w*$", stmt[end]) or stmt[end] == "::"):
                end += 1
            if end < len(stmt) and stmt[end] == "<":
                end = matching(stmt, end) + 1
            if end == at:
                return None  # unnamed
            return "type", "".join(stmt[at:end])
    if paren >= 0 and opened_brace:
        close = matching(stmt, paren)
        return "function", qualified_name_before(stmt, paren) + "(" + parameter_types(stmt[paren + 1:close]) + ")"
    if opened_brace and paren < 0 and len(stmt) >= 2:  # brace initialiser
        return "variable", qualified_name_before(stmt, len(stmt))
    return None


def matching(stmt, open_at):
    pairs = {"(": ")", "<": ">", "[": "]", "{": "}"}
    opener, closer = stmt[open_at], pairs[stmt[open_at]]
    depth = 0
    for i in range(open_at, len(stmt)):
        depth += stmt[i] == opener
        depth -= stmt[i] == closer
        if depth == 0:
            return i
    return len(stmt)


def definitions(path):
    """(qualified key, line) of each namespace-scope definition in a header."""
    with open(path, encoding="utf-8", errors="replace") as f:
        toks = list(tokens_with_lines(strip_source(f.read())))
    found = []
    scopes = []  # per open brace: list of namespace names, or None for any other body
    stmt, stmt_line = [], 0
    i = 0
    while i < len(toks):
        t, line = toks[i]
        at_namespace_scope = all(s is not None for s in scopes)
        if not at_namespace_scope:
            if t == "{":
                scopes.append(None)
            elif t == "}":
                scopes.pop()
            i += 1
            continue
        if t == "{":
            if stmt and stmt[-1] != "inline" and "namespace" in stmt[:2] or (stmt and stmt[0] == "extern" and len(stmt) == 2):
                names = [x for x in stmt if re.match(r"[A-Za-z_]\w*$", x) and x not in ("namespace", "inline", "extern")]
                scopes.append(names if names or stmt[0] == "extern" else ["(anonymous)"])
                stmt = []
                i += 1
                continue
            found_def = definition(stmt, True)
            if found_def and "(anonymous)" not in sum(scopes, []):
                found.append((found_def, stmt_line, scopes_name(scopes)))
            # Skip the body; a type's or variable's statement ends at ";".
            depth = 0
            while i < len(toks):
                depth += toks[i][0] == "{"
                depth -= toks[i][0] == "}"
                i += 1
                if depth == 0:
                    break
            if found_def and found_def[0] == "function":
                stmt = []
            else:
                stmt.append("{}")
            continue
        if t == "}":
            scopes.pop()
            stmt = []
        elif t == ";":
            if stmt and "{}" not in stmt:
                found_def = definition(stmt, False)
                if found_def and "(anonymous)" not in sum(scopes, []):
                    found.append((found_def, stmt_line, scopes_name(scopes)))
            stmt = []
        else:
            if not stmt:
                stmt_line = line
            stmt.append(t)
        i += 1
    return [((kind, "::".join(filter(None, [ns, name]))), line) for (kind, name), line, ns in found]


def scopes_name(scopes):
    return "::".join(sum(scopes, []))


def main(folders):
    seen = {}
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith((".h", ".hpp")):
                    path = os.path.join(root, name)
                    for key, line in definitions(path):
                        seen.setdefault(key, {}).setdefault(path, line)
    clashes = 0
    for (kind, name), places in sorted(seen.items()):
        if len(places) > 1:
            clashes += 1
            where = ", ".join("%s:%d" % p for p in sorted(places.items()))
            print("%s %s is defined in more than one header: %s" % (kind, name, where))
    if clashes:
        print("%d name(s) defined twice; give each its own name" % clashes)
        return 1
    print("no namespace-scope name is defined in two headers")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
