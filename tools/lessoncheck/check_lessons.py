#!/usr/bin/env python3
"""Checks the authored course texts before they go into a build.

Run from anywhere: python3 tools/lessoncheck/check_lessons.py [course-folder]
Prints every problem it finds, naming the file and the page, and exits
with status 1 if there is any.
"""

import json
import re
import sys
from pathlib import Path

# The course has ten lessons, numbered on from page 1. Which page each
# lesson holds and who speaks it are the course's shape, declared once in
# the C++ layout (content/Layouts.h); the content compiler refuses a lesson
# that differs from it, so this checker takes both from the lesson files and
# checks only that they hang together.
LESSONS = 10

# Limits that keep a line readable on the sentence strip at the large font
# and the other texts inside their boxes.
MAX_PAGE = 90
MAX_TITLE = 28
MAX_HEADING = 48
MAX_MEANING = 60
MAX_OPENING = 39
VOCABULARY_SIZE = (12, 20)
MAX_SENTENCES = 2

# The heading's separator is the one character outside ASCII that the
# fonts are known to draw; everything else must be plain ASCII so that
# the speech voice and the strip agree on every letter.
HEADING_EXTRA = {"\u00b7"}
PARTS_OF_SPEECH = {"noun", "verb", "adjective", "adverb", "phrase",
                   "preposition", "pronoun", "conjunction", "interjection"}


class Report:
    def __init__(self):
        self.problems = []

    def add(self, where, what):
        self.problems.append(f"{where}: {what}")


def load(path, report):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        report.add(path, "is missing")
    except (json.JSONDecodeError, UnicodeDecodeError) as e:
        report.add(path, f"is not valid UTF-8 JSON ({e})")
    return None


def checkText(report, where, text, limit, allowed=frozenset()):
    if not isinstance(text, str) or not text.strip():
        report.add(where, "has no text")
        return False
    if len(text) > limit:
        report.add(where, f"is {len(text)} characters, more than {limit}: {text!r}")
    odd = sorted({c for c in text if (ord(c) > 126 or ord(c) < 32) and c not in allowed})
    if odd:
        report.add(where, f"has characters outside plain ASCII {odd}: {text!r}")
    if text != text.strip() or "  " in text:
        report.add(where, f"has stray spaces: {text!r}")
    return True


def sentenceCount(text):
    return len(re.findall(r"[.!?]+(?=\s|$)", text))


def checkPage(report, where, page, text):
    if not checkText(report, where, text, MAX_PAGE):
        return
    if not text[0].isupper():
        report.add(where, f"does not start with a capital letter: {text!r}")
    if text[-1] not in ".!?":
        report.add(where, f"does not end a sentence: {text!r}")
    if sentenceCount(text) > MAX_SENTENCES:
        report.add(where, f"holds more than {MAX_SENTENCES} sentences: {text!r}")


def checkSpeakers(report, where, speakers, wanted):
    if not isinstance(speakers, dict):
        report.add(where, "has no \"speakers\" table")
        return
    for label in sorted(wanted - speakers.keys()):
        report.add(where, f"does not name speaker \"{label}\"")
    for label in sorted(speakers.keys() - wanted):
        report.add(where, f"names speaker \"{label}\", who has no page")
    for label in sorted(wanted & speakers.keys()):
        s = speakers[label]
        if not isinstance(s, dict):
            report.add(where, f"speaker \"{label}\" is not a table")
            continue
        checkText(report, f"{where} speaker {label} name", s.get("name"), 20)
        gender = "female" if "woman" in label else "male"
        if s.get("gender") != gender:
            report.add(where, f"speaker \"{label}\" should be {gender}, not {s.get('gender')!r}")


# Lesson n's pages follow on from `first`; returns its text and the page
# the next lesson starts on.
def checkLesson(report, folder, n, first):
    path = folder / "lessons" / f"lesson{n:02d}.json"
    doc = load(path, report)
    if not isinstance(doc, dict):
        if doc is not None:
            report.add(path, "is not a JSON object")
        return "", first
    if doc.get("lesson") != n:
        report.add(path, f"says lesson {doc.get('lesson')!r}, not {n}")
    checkText(report, f"{path} title", doc.get("title"), MAX_TITLE)
    checkText(report, f"{path} heading", doc.get("heading"), MAX_HEADING, HEADING_EXTRA)

    pages = doc.get("pages")
    if not isinstance(pages, list) or not pages:
        report.add(path, "has no \"pages\" list")
        return "", first
    wanted = {p.get("speaker") for p in pages if isinstance(p, dict) and isinstance(p.get("speaker"), str)}
    checkSpeakers(report, path, doc.get("speakers"), wanted)
    texts = []
    expected = first
    for p in pages:
        if not isinstance(p, dict):
            report.add(path, f"entry for page {expected} is not a table")
            expected += 1
            continue
        number = p.get("page")
        where = f"{path} page {number}"
        if number != expected:
            report.add(where, f"stands where page {expected} belongs")
            # Count on from the page found, so one gap is one report.
            if isinstance(number, int):
                expected = number
        expected += 1
        checkPage(report, where, number, p.get("text"))
        if isinstance(p.get("text"), str):
            texts.append(p["text"])
    return "\n".join(texts), expected


def checkVocabulary(report, folder, n, lessonText):
    path = folder / "vocabulary" / f"lesson{n:02d}.json"
    doc = load(path, report)
    if not isinstance(doc, dict):
        if doc is not None:
            report.add(path, "is not a JSON object")
        return
    if doc.get("lesson") != n:
        report.add(path, f"says lesson {doc.get('lesson')!r}, not {n}")
    entries = doc.get("entries")
    if not isinstance(entries, list):
        report.add(path, "has no \"entries\" list")
        return
    low, high = VOCABULARY_SIZE
    if not low <= len(entries) <= high:
        report.add(path, f"holds {len(entries)} entries, not {low} to {high}")
    seen = set()
    for i, e in enumerate(entries, start=1):
        where = f"{path} entry {i}"
        if not isinstance(e, dict):
            report.add(where, "is not a table")
            continue
        word = e.get("word")
        if checkText(report, f"{where} word", word, 40):
            key = word.lower()
            if key in seen:
                report.add(where, f"repeats {word!r}")
            seen.add(key)
            # Whole words only, so that "cat" does not pass on "cathedral".
            if not re.search(r"(?<![A-Za-z])" + re.escape(key) + r"(?![A-Za-z])", lessonText.lower()):
                report.add(where, f"{word!r} does not appear in lesson {n}")
        if e.get("pos") not in PARTS_OF_SPEECH:
            report.add(where, f"part of speech {e.get('pos')!r} is not one of {sorted(PARTS_OF_SPEECH)}")
        checkText(report, f"{where} meaning", e.get("meaning"), MAX_MEANING)


def checkTracks(report, folder):
    path = folder / "tracks.json"
    doc = load(path, report)
    if doc is None:
        return
    openings = doc.get("openings") if isinstance(doc, dict) else None
    if not isinstance(openings, list) or len(openings) != 3:
        report.add(path, "needs three \"openings\", one for each of the first three tracks")
        return
    for i, o in enumerate(openings, start=1):
        checkText(report, f"{path} opening {i}", o, MAX_OPENING)


def checkAbout(report, folder):
    path = folder / "about.json"
    doc = load(path, report)
    if doc is None:
        return
    if not isinstance(doc, dict):
        report.add(path, "is not a JSON object")
        return
    for key, limit in (("name", 40), ("version", 10), ("holds", 200), ("privacy", 120)):
        checkText(report, f"{path} {key}", doc.get(key), limit)


def main(argv):
    folder = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent.parent / "course"
    report = Report()
    first = 1
    for n in range(1, LESSONS + 1):
        text, first = checkLesson(report, folder, n, first)
        checkVocabulary(report, folder, n, text)
    checkTracks(report, folder)
    checkAbout(report, folder)
    for p in report.problems:
        print(p)
    if report.problems:
        print(f"{len(report.problems)} problem(s) in {folder}")
        return 1
    pages = first - 1
    print(f"{folder}: ten lessons, {pages} pages, vocabulary and tracks are in order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
