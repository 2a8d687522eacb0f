#!/usr/bin/env python3
"""Measures what of a folder of real RSS feeds survives `rssex write`.

    scripts/corpus_survival.py FOLDER [RSSEX] [--examples N]

Every file under FOLDER whose root element is <rss> or <rdf:RDF> is written with `rssex write` into a
temporary folder (removed at the end). The report counts the feeds written, refused (a rule of the
format failed) and not recognised (not loaded as a feed); the namespaced children of channel and item
(and the categories of the items) in the inputs against the written files, kind by kind; and the
written files that are not well-formed XML. Files of other kinds (Atom, OPML, ...) are only counted.
RSSEX defaults to build/default/cli/rssex.
"""

import argparse
import collections
import io
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TIMEOUT_SECONDS = 60
RSS_ROOTS = ("rss", "RDF")

# The prolog's parts, and the first start tag after them: its name, with any prefix.
PROLOG_PART = re.compile(rb"\s*(<\?.*?\?>|<!--.*?-->|<!DOCTYPE[^\[>]*(\[.*?\])?\s*>)", re.S)
ROOT_TAG = re.compile(rb"\s*<([A-Za-z_][\w.:-]*)")


def root_name(data):
    """Local name of the document's first start tag, or None; read from the bytes, so that ill-formed
    feeds are sorted too."""
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
        data = data.decode("utf-16", "replace").encode("utf-8")
    data = data.removeprefix(b"\xef\xbb\xbf")
    position = 0
    while part := PROLOG_PART.match(data, position):
        position = part.end()
    tag = ROOT_TAG.match(data, position)
    return tag.group(1).decode("ascii", "replace").split(":")[-1] if tag else None


def split_tag(tag):
    """(namespace URI, local name) of an ElementTree tag."""
    if tag.startswith("{"):
        uri, local = tag[1:].split("}", 1)
        return uri, local
    return "", tag


def category_names(text):
    """The names a category element holds: rssex writes all names of an item's category list into one
    element, joined by "/"."""
    return [name.strip() for name in text.split("/") if name.strip()]


# Feeds that say Shift_JIS are written by Windows tools in code page 932, as rssex reads them.
WINDOWS_SUPERSETS = {"shift_jis": "cp932", "shift-jis": "cp932", "x-sjis": "cp932", "sjis": "cp932"}
ENCODING_DECLARATION = re.compile(rb"^(<\?xml[^>]*?encoding\s*=\s*)([\"'])([A-Za-z0-9._-]+)\2")


def as_utf8(data):
    """The document in UTF-8 with a declaration to match: expat reads no multi-byte encoding other than
    UTF-8 and UTF-16 by itself. Whitespace before the XML declaration, a common fault of real feeds that
    rssex reads past, is dropped too."""
    stripped = data.lstrip()
    if stripped.startswith(b"<?xml"):
        data = stripped
    declared = ENCODING_DECLARATION.match(data)
    if not declared or declared.group(3).lower() in (b"utf-8", b"utf8"):
        return data
    encoding = declared.group(3).decode("ascii").lower()
    text = data.decode(WINDOWS_SUPERSETS.get(encoding, encoding))
    return ENCODING_DECLARATION.sub(lambda m: m.group(1) + m.group(2) + b"UTF-8" + m.group(2),
                                    text.encode("utf-8"), count=1)


def carries_nothing(element):
    """An element without text, attributes or children: rssex writes a known field only when it is set."""
    return not (element.text or "").strip() and not element.attrib and len(element) == 0


class Outline:
    """What a feed holds that the comparison looks at: the namespaced children of each channel and item
    (in a namespace other than their parent's, blank ones left out), and the category names of the
    items."""

    def __init__(self, data):
        self.prefixes = {}  # namespace URI -> the first prefix the file gives it
        for _, (prefix, uri) in ET.iterparse(io.BytesIO(data), events=("start-ns",)):
            self.prefixes.setdefault(uri, prefix)
        self.children = collections.Counter()
        self.categories = collections.Counter()
        for parent in ET.fromstring(data).iter():
            if not isinstance(parent.tag, str):
                continue
            parent_uri, parent_local = split_tag(parent.tag)
            if parent_local not in ("channel", "item"):
                continue
            for child in parent:
                if not isinstance(child.tag, str) or carries_nothing(child):
                    continue
                uri, local = split_tag(child.tag)
                if uri and uri != parent_uri:
                    self.children[(uri, local)] += 1
                elif parent_local == "item" and local == "category":
                    self.categories.update(category_names(child.text or ""))

    def kind_name(self, kind):
        uri, local = kind
        prefix = self.prefixes.get(uri)
        return f"{prefix}:{local}" if prefix else f"{{{uri}}}{local}"


def outline_or_error(data, prepare=lambda data: data):
    try:
        return Outline(prepare(data)), None
    except (ET.ParseError, LookupError, ValueError) as error:
        return None, str(error)


OUTCOMES = {0: "written", 1: "refused", 2: "not recognised"}


def run_write(rssex, feed, output):
    """The outcome of `rssex write` and what it said, on one line."""
    try:
        completed = subprocess.run([rssex, "write", feed, output], capture_output=True, timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return "timed out", ""
    said = (completed.stderr or completed.stdout).decode("utf-8", "replace").split()
    return OUTCOMES.get(completed.returncode, f"exit {completed.returncode}"), " ".join(said)


def files_under(folder):
    for directory, subdirectories, files in os.walk(folder):
        subdirectories.sort()
        for name in sorted(files):
            yield os.path.join(directory, name)


class Measurement:
    def __init__(self, examples):
        self.examples = examples
        self.outcomes = collections.Counter()
        self.outcome_examples = collections.defaultdict(list)
        self.reasons = collections.Counter()  # (outcome, message) of the feeds not written
        self.other_files = collections.Counter()
        self.kinds_in = collections.Counter()
        self.kinds_out = collections.Counter()
        self.kind_names = {}
        self.fewer = collections.defaultdict(list)  # kind -> files where fewer came out than went in
        self.more = collections.defaultdict(list)
        self.categories_in = 0
        self.categories_out = 0
        self.category_losses = []
        self.inputs_not_parsed = []
        self.not_well_formed = []  # written files that are not well-formed although their input is
        self.not_well_formed_as_input = []  # ... whose input is not well-formed either

    def note(self, bucket, entry):
        if len(bucket) < self.examples:
            bucket.append(entry)

    def measure(self, rssex, folder):
        with tempfile.TemporaryDirectory(prefix="corpus_survival.") as scratch:
            for number, path in enumerate(files_under(folder)):
                with open(path, "rb") as file:
                    data = file.read()
                root = root_name(data)
                if root not in RSS_ROOTS:
                    self.other_files[root or "(no element)"] += 1
                    continue
                shown = os.path.relpath(path, folder)
                output = os.path.join(scratch, f"{number}.xml")
                outcome, said = run_write(rssex, path, output)
                self.outcomes[outcome] += 1
                self.note(self.outcome_examples[outcome], shown)
                if outcome != "written":
                    self.reasons[(outcome, said)] += 1
                    continue
                with open(output, "rb") as file:
                    written = file.read()
                os.remove(output)
                self.compare(shown, data, written)

    def compare(self, shown, data, written):
        before, input_error = outline_or_error(data, as_utf8)
        after, output_error = outline_or_error(written)
        if output_error:
            (self.not_well_formed_as_input if input_error else self.not_well_formed).append(f"{shown}: {output_error}")
        if input_error:
            self.inputs_not_parsed.append(f"{shown}: {input_error}")
        if before is None or after is None:
            return
        for kind in before.children.keys() | after.children.keys():
            self.kind_names.setdefault(kind, (before if kind in before.children else after).kind_name(kind))
            self.kinds_in[kind] += before.children[kind]
            self.kinds_out[kind] += after.children[kind]
            if after.children[kind] < before.children[kind]:
                self.note(self.fewer[kind], shown)
            elif after.children[kind] > before.children[kind]:
                self.note(self.more[kind], shown)
        self.categories_in += sum(before.categories.values())
        self.categories_out += sum((before.categories & after.categories).values())
        if missing := before.categories - after.categories:
            self.note(self.category_losses, f"{shown}: {sorted(missing.elements())}")

    def report(self, out):
        out.write(f"RSS feeds: {sum(self.outcomes.values())}\n")
        for outcome, count in self.outcomes.most_common():
            out.write(f"  {outcome}: {count}  e.g. {', '.join(self.outcome_examples[outcome])}\n")
        out.write("Why feeds were not written:\n")
        for (outcome, said), count in self.reasons.most_common():
            out.write(f"  {count:5}  {outcome}: {said}\n")
        others = ", ".join(f"<{name}> {count}" for name, count in self.other_files.most_common())
        out.write(f"Other files, not RSS: {sum(self.other_files.values())} (by root element: {others})\n")
        out.write(f"Written files that are not well-formed: {len(self.not_well_formed)}\n")
        for line in self.not_well_formed[: self.examples]:
            out.write(f"  {line}\n")
        out.write(f"Written files that are not well-formed, as their input: {len(self.not_well_formed_as_input)}\n")
        for line in self.not_well_formed_as_input[: self.examples]:
            out.write(f"  {line}\n")
        out.write(f"Written feeds whose input Python cannot read (not compared): {len(self.inputs_not_parsed)}\n")
        for line in self.inputs_not_parsed[: self.examples]:
            out.write(f"  {line}\n")
        out.write(f"Namespaced children of channel and item: {sum(self.kinds_in.values())} in, "
                  f"{sum(self.kinds_out.values())} out, {len(self.kind_names)} kinds\n")
        for kind in sorted(self.kind_names, key=self.kind_names.get):
            if self.kinds_out[kind] != self.kinds_in[kind]:
                files = self.fewer.get(kind) or self.more.get(kind)
                out.write(f"  {self.kind_names[kind]}: {self.kinds_in[kind]} in, {self.kinds_out[kind]} out"
                          f"  e.g. {', '.join(files)}\n")
        out.write(f"Item category names: {self.categories_in} in, {self.categories_out} of them out\n")
        for line in self.category_losses:
            out.write(f"  missing: {line}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("rssex", nargs="?", default="build/default/cli/rssex")
    parser.add_argument("--examples", type=int, default=3, help="example files shown per finding")
    args = parser.parse_args()
    if not os.access(args.rssex, os.X_OK):
        parser.error(f"{args.rssex} is not an executable")
    measurement = Measurement(args.examples)
    measurement.measure(os.path.abspath(args.rssex), args.folder)
    measurement.report(sys.stdout)


if __name__ == "__main__":
    main()
