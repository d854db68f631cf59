#!/usr/bin/python3
"""Writes a tiny TrueType font whose family is the given name, so a test
can install a face by the name a Windows machine gives it.

    make_font.py FAMILY OUTPUT.ttf
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def square():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 800))
    pen.lineTo((900, 800))
    pen.lineTo((900, 0))
    pen.closePath()
    return pen.glyph()


def main():
    family, output = sys.argv[1], sys.argv[2]
    builder = FontBuilder(1000, isTTF=True)
    names = [".notdef", "one"]
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({ord("1"): "one"})
    builder.setupGlyf({name: square() for name in names})
    builder.setupHorizontalMetrics({name: (1000, 100) for name in names})
    builder.setupHorizontalHeader(ascent=880, descent=-120)
    # Windows-platform names only: a Chinese family name has no Mac Roman form.
    builder.setupNameTable({"familyName": family, "styleName": "Regular"}, mac=False)
    builder.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120)
    builder.setupPost()
    builder.save(output)


main()
