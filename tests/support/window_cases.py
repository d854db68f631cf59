"""The window's cases (tests/window_cases.txt) and its tables as the page
gets them (web_outcomes --layout), for the page's tests: which panel a
command shows, its fields, results, echo and button, and what a case types
and must see; and every text in each form of Chinese, as the tables write
it (every_text). Paths from KELVANE_WINDOW_CASES, KELVANE_LAYOUT and
KELVANE_TEXTS."""
import functools
import json
import os
import re
from dataclasses import dataclass

SIMPLIFIED = "zh-Hans-CN"
# The form a test expects the page in, by its language tag: KELVANE_TEST_FORM.
FORM = os.environ.get("KELVANE_TEST_FORM") or SIMPLIFIED
CHINESE = re.compile(r"[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")


@functools.lru_cache(None)
def texts():
    """Every text the tables write, by its Simplified form: its forms by
    their tags. One Simplified text has one form in each."""
    found = {}
    with open(os.environ["KELVANE_TEXTS"], encoding="utf-8") as f:
        for line in f:
            where, simplified, taiwan, hong_kong = line.rstrip("\n").split("\t")
            forms = {SIMPLIFIED: simplified, "zh-Hant-TW": taiwan, "zh-Hant-HK": hong_kong}
            if found.setdefault(simplified, forms) != forms:
                raise ValueError(f"{where}: {simplified!r} has two forms in the tables")
    return found


def in_form(simplified, form=None):
    """A text the window shows, written in Simplified, as it shows it in
    `form` (the test's, FORM, by default): a text of the tables in its
    form, a result's number as it is, with its unit or the distance's unit
    word in the form. A Chinese text the tables do not have is an error."""
    form = form or FORM
    table = texts()
    if simplified in table:
        return table[simplified][form]
    metre = table["米"]
    if simplified.endswith("米"):
        return simplified[:-1] + metre[form]
    if CHINESE.search(simplified):
        raise KeyError(f"no text {simplified!r} in the tables")
    return simplified


def form_texts(form=None):
    """Every text of the tables in the form."""
    return {forms[form or FORM] for forms in texts().values()}


def unescape(text):
    """A case's text: \\n \\r \\t \\\\ and \\uXXXX stand for themselves."""
    table = {"n": "\n", "r": "\r", "t": "\t"}
    return re.sub(r"\\(u[0-9A-Fa-f]{4}|.)",
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "u" and len(m.group(1)) == 5
                  else table.get(m.group(1), m.group(1)), text)


@dataclass
class Panel:
    command: str
    name: str
    fields: list
    results: list  # in the order of a calculation's captions, the echo last
    button: str


@dataclass
class Case:
    panel: Panel
    texts: list
    shows: list = None  # the captions, in the order of panel.results
    refuses: str = None

    @property
    def fields(self):
        return dict(zip(self.panel.fields, self.texts + [""] * (len(self.panel.fields) - len(self.texts))))

    @property
    def results(self):
        return dict(zip(self.panel.results, self.shows)) if self.shows is not None else None


def layout():
    with open(os.environ["KELVANE_LAYOUT"], encoding="utf-8") as f:
        return json.load(f)


def panels():
    """Each panel in menu order, by its command."""
    found = {}
    for table in layout()["panels"]:
        of = lambda *kinds: [c["name"] for kind in kinds for c in table["controls"] if c["kind"] == kind]  # noqa: E731
        found[table["command"]] = Panel(table["command"], table["name"], of("field"), of("result", "echo"),
                                        of("button")[0])
    return found


def commands():
    """The menu's commands, left to right, the About command among them."""
    return [c["name"] for heading in layout()["menu"] for c in heading["commands"]]


def lines(path=None):
    """Each case as its columns, unescaped."""
    with open(path or os.environ["KELVANE_WINDOW_CASES"], encoding="utf-8") as f:
        return [[unescape(part) for part in line.rstrip("\n").split("\t")]
                for line in f if line.strip() and not line.startswith("#")]


def cases(path=None):
    """Every case, and what it must show where it says so."""
    tables = panels()
    found = []
    for parts in lines(path):
        at = next((i for i, part in enumerate(parts) if i and part in ("shows", "refuses")), len(parts))
        case = Case(tables[parts[0]], parts[1:at])
        if at < len(parts):
            if parts[at] == "shows":
                case.shows = parts[at + 1:]
            else:
                case.refuses = parts[at + 1]
        found.append(case)
    return found


def paste_text(written):
    """A text of the paste cases: its escapes, then each {N*c} as N times c."""
    return re.sub(r"\{(\d+)\*(.+?)\}", lambda m: m.group(2) * int(m.group(1)), unescape(written))


@dataclass
class PasteCase:
    written: str  # the line as the table writes it, to name the case
    how: str  # "ctrl+v", "menu" (the context menu's 粘贴) or "drop"
    panel: Panel
    field: str
    other: str
    other_text: str
    before: str  # in the field, all of it selected
    pasted: str
    kept: str
    told: bool
    answer: list  # the result caption and the echo where it is checked; or the core's refusal, alone
    refused: bool


def paste_cases():
    """Every paste case (tests/paste_cases.txt, from KELVANE_PASTE_CASES),
    a refusal's text the native core's (KELVANE_PASTE_ANSWERS)."""
    tables = panels()
    with open(os.environ["KELVANE_PASTE_CASES"], encoding="utf-8") as f:
        written = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    with open(os.environ["KELVANE_PASTE_ANSWERS"], encoding="utf-8") as f:
        answers = [json.loads(line) for line in f]
    if len(answers) != len(written):
        raise ValueError(f"{len(answers)} answers to {len(written)} paste cases")
    found = []
    for line, native in zip(written, answers):
        parts = line.split("\t")
        refused = parts[9] == "refused"
        answer = [native.get("refusal")] if refused else [paste_text(part) for part in parts[9:]]
        found.append(PasteCase(line, parts[0], tables[parts[1]], parts[2], parts[3], paste_text(parts[4]),
                               paste_text(parts[5]), paste_text(parts[6]), paste_text(parts[7]), parts[8] == "told",
                               answer, refused))
    return found
