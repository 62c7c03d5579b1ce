#!/usr/bin/python3
"""Cuts the icon font down to the glyphs the client names.

Every quoted lower-case word in the client's sources that is also a ligature of the font is kept
(icon names are written as plain string literals, in JSX and in data alike), with its filled form
and the letters that spell it, so the ligatures keep working. Everything else is dropped.

usage: subset-icons.py FONT OUTPUT SOURCE_DIR
"""
import re
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

QUOTED_WORD = re.compile(r"""['"`]([a-z0-9_]{2,60})['"`]""")
SOURCE_SUFFIXES = {".ts", ".tsx"}
SKIPPED_DIRS = {"node_modules", "dist", "tools", "testing"}


def quoted_words(root: Path) -> set[str]:
    words: set[str] = set()
    for path in root.rglob("*"):
        if path.suffix not in SOURCE_SUFFIXES or SKIPPED_DIRS.intersection(path.relative_to(root).parts):
            continue
        if ".test." in path.name:
            continue
        words.update(QUOTED_WORD.findall(path.read_text(encoding="utf-8")))
    return words


def ligatures(font: TTFont) -> dict[str, str]:
    """Spelled name -> ligature glyph, read from the font's ligature substitutions."""
    cmap = font.getBestCmap()
    letter_of = {glyph: chr(code) for code, glyph in cmap.items()}
    found: dict[str, str] = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            if table.LookupType == 7:  # extension: the real subtable is inside
                table = table.ExtSubTable
            if getattr(table, "LookupType", None) != 4:
                continue
            for first, rules in table.ligatures.items():
                for rule in rules:
                    parts = [first, *rule.Component]
                    if all(part in letter_of for part in parts):
                        found["".join(letter_of[part] for part in parts)] = rule.LigGlyph
    return found


def made(file: Path) -> str:
    status = file.stat()
    return f"{status.st_size} {status.st_mtime_ns}"


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    font_path, output, source_root = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    font = TTFont(font_path)
    by_name = ligatures(font)
    names = sorted(quoted_words(source_root) & by_name.keys())
    # The same names from the same font give the same file: skip the slow part, unless the file
    # has been replaced since (the development server puts the whole font there).
    stamp = output.with_name(output.name + ".names")
    listing = f"{font_path.resolve()} {font_path.stat().st_mtime_ns}\n" + "\n".join(names)
    if output.exists() and stamp.exists() and stamp.read_text(encoding="utf-8") == f"{listing}\n{made(output)}":
        return 0
    glyph_order = set(font.getGlyphOrder())
    glyphs = {by_name[name] for name in names}
    glyphs |= {f"{glyph}.fill" for glyph in glyphs if f"{glyph}.fill" in glyph_order}
    letters = sorted({letter for name in names for letter in name})

    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["rlig", "liga", "rclt"]
    options.layout_closure = False
    options.notdef_outline = True
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(glyphs), text="".join(letters))
    subsetter.subset(font)
    output.parent.mkdir(parents=True, exist_ok=True)
    font.flavor = "woff2"
    font.save(output)
    stamp.write_text(f"{listing}\n{made(output)}", encoding="utf-8")
    print(f"icon font: {len(names)} icons, {output.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
