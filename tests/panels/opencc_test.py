#!/usr/bin/env python3
"""Every Traditional text is written by hand beside its Simplified original.
Held to OpenCC: s2t leaves each Traditional text as it is (it has no
Simplified-only character), and OpenCC's Taiwan (s2twp) and Hong Kong (s2hk)
conversions of each Simplified text give the hand-written text, but for the
differences kept below, each for its reason. A difference not listed fails,
and so does a listed one that no text has any more. The texts: those the
program lists (its first argument), then the desktop entry's and the
metainfo's (the next two), each Simplified one beside its zh_TW and zh_HK,
and the Windows installer's own (the next), each of its Words in its three
forms, then the manual pages' lines (the Simplified page, then Taiwan's
and Hong Kong's), matched by their order.

  opencc_test.py EVERY-TEXT DESKTOP-ENTRY METAINFO INSTALLER-SCRIPT MAN-ZH_CN MAN-ZH_TW MAN-ZH_HK"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

TAIWAN = "s2twp.json"
HONG_KONG = "s2hk.json"
BOTH = (TAIWAN, HONG_KONG)

# (the configurations, what OpenCC writes, what the text says, why)
KEPT = [
    ((TAIWAN,), "米", "公尺", "Taiwan's name for the metre is 公尺; OpenCC's Taiwan phrases leave 米"),
    ((TAIWAN,), "除錯", "調校", "OpenCC's 除錯 debugs a program; Taiwan tunes (調校) a sound system"),
    ((HONG_KONG,), "説明", "說明",
     "Hong Kong's menus write 說明; OpenCC's 説 is the glyph list's form, which Debian's AR PL faces lack"),
    (BOTH, "隻讀", "唯讀", "a read-only file is 唯讀; OpenCC takes 只 for the measure word 隻"),
    ((HONG_KONG,), "卸載", "解除安裝", "the uninstaller's pages, NSIS's Traditional Chinese, say 解除安裝"),
    (BOTH, "應用和功能", "應用程式與功能", "the name Windows gives its settings page in Taiwan and Hong Kong"),
    (BOTH, "“", "「", "Taiwan and Hong Kong quote in corner brackets, as NSIS's Traditional pages do"),
    (BOTH, "”", "」", "Taiwan and Hong Kong quote in corner brackets, as NSIS's Traditional pages do"),
    # The manual pages and the installer speak of the system as Taiwan's
    # and Hong Kong's systems do; OpenCC's Hong Kong conversion keeps the
    # mainland's words.
    ((TAIWAN,), "選單欄", "選單列", "Taiwan's desktops name the menu bar 選單列"),
    ((TAIWAN,), "引數", "參數", "OpenCC's 引數 is a function's argument; a command's are its 參數"),
    (BOTH, "退出", "結束", "a program ends (結束) and gives its 結束狀態, as Taiwan's and Hong Kong's systems say"),
    (BOTH, "會話", "工作階段", "Taiwan's and Hong Kong's systems call a desktop session 工作階段"),
    (BOTH, "許可證", "授權條款", "Taiwan's and Hong Kong's systems name a program's licence its 授權條款"),
    ((HONG_KONG,), "用户", "用戶", "OpenCC's 户 is also the Simplified character, which no Traditional text has"),
    ((HONG_KONG,), "打開", "開啟", "a program opens (開啟) its window, as Hong Kong's systems say"),
    ((HONG_KONG,), "窗口", "視窗", "Hong Kong's systems call a window 視窗"),
    ((HONG_KONG,), "菜單欄", "選單列", "Hong Kong's systems name the menu bar 選單列"),
    ((HONG_KONG,), "界面", "介面", "Hong Kong's systems write 介面 for an interface"),
    ((HONG_KONG,), "程序", "程式", "a program is a 程式 in Hong Kong's systems"),
    ((HONG_KONG,), "文件夾", "資料夾", "a folder is a 資料夾 in Hong Kong's systems, as on NSIS's Traditional pages"),
    ((HONG_KONG,), "文件", "檔案", "a file is a 檔案 in Hong Kong's systems"),
    ((HONG_KONG,), "保存", "儲存", "Hong Kong's systems save (儲存) their settings (設定)"),
    ((HONG_KONG,), "設置", "設定", "Hong Kong's systems save (儲存) their settings (設定)"),
    ((HONG_KONG,), "環境變量", "環境變數", "Hong Kong's systems write 環境變數"),
]


def converted(configuration, texts):
    done = subprocess.run(["opencc", "-c", configuration], input="".join(t + "\n" for t in texts),
                          capture_output=True, text=True, check=True)
    lines = done.stdout.split("\n")[:len(texts)]
    assert len(lines) == len(texts), f"opencc -c {configuration} gave {len(lines)} lines for {len(texts)}"
    return lines


def desktop_rows(path):
    """Each key's zh_CN, zh_TW and zh_HK values."""
    values = {}
    for line in open(path, encoding="utf-8"):
        found = re.match(r"(\w+)\[(zh_CN|zh_TW|zh_HK)\]=(.*)", line.rstrip("\n"))
        if found:
            values.setdefault(found[1], {})[found[2]] = found[3]
    return [[f"desktop {key}", v.get("zh_CN", ""), v.get("zh_TW", ""), v.get("zh_HK", "")]
            for key, v in values.items()]


def metainfo_rows(path):
    """The zh-CN, zh-TW and zh-HK texts, matched by their order."""
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    texts = {"zh-CN": [], "zh-TW": [], "zh-HK": []}
    for element in ElementTree.parse(path).iter():
        tag = element.get(lang)
        if tag in texts:
            for text in element.itertext():
                if text.strip():
                    texts[tag].append(" ".join(text.split()))
    assert len(texts["zh-CN"]) == len(texts["zh-TW"]) == len(texts["zh-HK"]), \
        f"{path}: {', '.join(f'{len(v)} {k}' for k, v in texts.items())} texts"
    return [[f"metainfo {i}", *forms] for i, forms in enumerate(zip(texts["zh-CN"], texts["zh-TW"], texts["zh-HK"]))]


def installer_rows(path):
    """Each of the installer script's Words: its name, then its three forms."""
    script = open(path, encoding="utf-8").read().replace("\\\n", " ")
    return [[f"installer {found[1]}", found[2], found[3], found[4]]
            for found in re.finditer(r'^!insertmacro Words (\w+) +"([^"]*)" +"([^"]*)" +"([^"]*)"', script, re.M)]


def manual_rows(paths):
    """The manual pages' lines, the Simplified one beside its Taiwan and Hong Kong lines."""
    pages = [open(path, encoding="utf-8").read().splitlines() for path in paths]
    assert len({len(page) for page in pages}) == 1, f"{paths}: {[len(page) for page in pages]} lines"
    return [[f"manual line {n}", *lines] for n, lines in enumerate(zip(*pages), 1)]


def main():
    listing = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout
    rows = [line.split("\t") for line in listing.splitlines()]
    rows += desktop_rows(sys.argv[2]) + metainfo_rows(sys.argv[3]) + installer_rows(sys.argv[4])
    rows += manual_rows(sys.argv[5:8])
    failures = []
    for row in rows:
        if len(row) != 4 or (row[1] and not all(row[2:])):
            failures.append(f"{row[0]}: not every form written: {row}")
    rows = [row for row in rows if len(row) == 4]
    where = [row[0] for row in rows]
    simplified = [row[1] for row in rows]
    forms = {TAIWAN: ("Taiwan", [row[2] for row in rows]), HONG_KONG: ("Hong Kong", [row[3] for row in rows])}
    used = set()
    for configuration, (form, written) in forms.items():
        for place, text, standard in zip(where, written, converted("s2t.json", written)):
            if text != standard:
                failures.append(f"{place}: the {form} text {text!r} has Simplified characters (s2t: {standard!r})")
        for place, original, text, opencc in zip(where, simplified, written, converted(configuration, simplified)):
            expected = opencc
            for kept in KEPT:
                if configuration in kept[0] and kept[1] in expected:
                    expected = expected.replace(kept[1], kept[2])
                    used.add((kept, configuration))
            if text != expected:
                failures.append(f"{place}: the {form} text {text!r} for {original!r}, where OpenCC writes {opencc!r}"
                                f" and no kept difference explains it")
    for kept in KEPT:
        for configuration in kept[0]:
            if (kept, configuration) not in used:
                failures.append(f"the kept difference {kept[1]} -> {kept[2]} ({configuration}) is in no text")
    print(f"{len(rows)} texts, {sum(r[2] != r[3] for r in rows)} of them different in Taiwan and Hong Kong")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
