#!/usr/bin/env python3
"""Files for bench/transfer.sh: a zipped folder of Markdown notes of about 1 KB each, spread over ten
sub-folders, and a CSV file of tasks.

usage: make_fixtures.py notes ARCHIVE COUNT | tasks CSV COUNT
"""
import csv
import sys
import zipfile

SENTENCE = "Collect the figures from the finance sheet and summarise what changed since the last review. "


def note_text(number):
    body = (SENTENCE * 12)[:960]
    return f"---\ntitle: Note {number}\n---\n# Note {number}\n\n{body}\n"


def notes(path, count):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for number in range(count):
            archive.writestr(f"Vault/Folder {number % 10}/Note {number}.md", note_text(number))


def tasks(path, count):
    with open(path, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out)
        writer.writerow(["title", "description", "status", "priority", "due", "column"])
        for number in range(count):
            writer.writerow([f"Task {number}: prepare the quarterly report section", SENTENCE,
                             ["pending", "in_progress", "completed"][number % 3],
                             ["low", "medium", "high", "urgent"][number % 4], "2026-03-05",
                             ["On Deck", "In Progress", "Done"][number % 3]])


if __name__ == "__main__":
    kind, path, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    {"notes": notes, "tasks": tasks}[kind](path, count)
