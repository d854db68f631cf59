#!/usr/bin/env python3
"""Every Traditional text is written by hand beside its Simplified original.
Held to OpenCC: s2t leaves each Traditional text as it is (it has no
Simplified-only character), and OpenCC's Taiwan (s2twp) and Hong Kong (s2hk)
conversions of each Simplified text give the hand-written text, but for the
differences kept below, each for its reason. A difference not listed fails,
and so does a listed one that no text has any more."""
import subprocess
import sys

# (configuration, what OpenCC writes, what the text says, why)
KEPT = [
    ("s2twp.json", "米", "公尺", "Taiwan's name for the metre is 公尺; OpenCC's Taiwan phrases leave 米"),
    ("s2hk.json", "説明", "說明",
     "Hong Kong's menus write 說明; OpenCC's 説 is the glyph list's form, which Debian's AR PL faces lack"),
]


def converted(configuration, texts):
    done = subprocess.run(["opencc", "-c", configuration], input="".join(t + "\n" for t in texts),
                          capture_output=True, text=True, check=True)
    lines = done.stdout.split("\n")[:len(texts)]
    assert len(lines) == len(texts), f"opencc -c {configuration} gave {len(lines)} lines for {len(texts)}"
    return lines


def main():
    listing = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout
    rows = [line.split("\t") for line in listing.splitlines()]
    failures = []
    for row in rows:
        if len(row) != 4 or (row[1] and not all(row[2:])):
            failures.append(f"{row[0]}: not every form written: {row}")
    rows = [row for row in rows if len(row) == 4]
    where = [row[0] for row in rows]
    simplified = [row[1] for row in rows]
    forms = {"s2twp.json": ("Taiwan", [row[2] for row in rows]), "s2hk.json": ("Hong Kong", [row[3] for row in rows])}
    used = set()
    for configuration, (form, written) in forms.items():
        for place, text, standard in zip(where, written, converted("s2t.json", written)):
            if text != standard:
                failures.append(f"{place}: the {form} text {text!r} has Simplified characters (s2t: {standard!r})")
        for place, original, text, opencc in zip(where, simplified, written, converted(configuration, simplified)):
            expected = opencc
            for kept in KEPT:
                if kept[0] == configuration and kept[1] in expected:
                    expected = expected.replace(kept[1], kept[2])
                    used.add(kept)
            if text != expected:
                failures.append(f"{place}: the {form} text {text!r} for {original!r}, where OpenCC writes {opencc!r}"
                                f" and no kept difference explains it")
    for kept in KEPT:
        if kept not in used:
            failures.append(f"the kept difference {kept[1]} -> {kept[2]} ({kept[0]}) is in no text")
    print(f"{len(rows)} texts, {sum(r[2] != r[3] for r in rows)} of them different in Taiwan and Hong Kong")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
