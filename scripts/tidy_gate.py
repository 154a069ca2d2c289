#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""clang-tidy over the developer build's sources, with warnings as errors, re-checking only what changed.

    tidy_gate.py BUILD_DIR [FILE...]

Without FILEs every source of the build outside it is checked; a header FILE stands for the sources that
include it. A source passes when clang-tidy exits 0 and says nothing. Its pass is remembered in a result
cache outside the clone (${XDG_CACHE_HOME:-~/.cache}/numvane/clang-tidy, shared by every clone on the
machine), keyed by its preprocessed text, its compile command, the clang-tidy configuration and the
versions of clang-tidy and the compiler: a change to the configuration or the toolchain re-checks
everything. Before preprocessing, a quicker key made of the contents of the files the source included last
time (and the list of files in the clone) finds a source that nothing touched. Findings are never cached.
Exit status: 0 clean, 1 findings, 2 the gate could not run.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time

# Raise when the way a key is made changes, so that no old pass is taken for a new one.
KEY_FORMAT = "1"
ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
# GCC's own warning flags in the compile commands mean nothing to clang.
TIDY_ARGS = ["--quiet", "--warnings-as-errors=*", "--extra-arg=-Wno-unknown-warning-option"]
LINE_MARKER = re.compile(rb'^# \d+ "([^"]*)"', re.MULTILINE)
MOC_INCLUDE = re.compile(r'^\s*#\s*include\s*"[^"]*\.moc"', re.MULTILINE)
NOISE = re.compile(r"^(\d+ warnings? generated\.|Suppressed \d+ warnings.*|Use -header-filter=.*)$")


def fail(message):
    print(f"lint: {message}", file=sys.stderr)
    sys.exit(2)


def digest(*parts):
    hasher = hashlib.sha256()
    for part in parts:
        hasher.update(part if isinstance(part, bytes) else part.encode())
        hasher.update(b"\0")
    return hasher.hexdigest()


def tool_version(program):
    return subprocess.run([program, "--version"], capture_output=True, text=True, check=True).stdout


def cache_folder():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    folder = os.path.join(base, "numvane", "clang-tidy")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    return folder


def relative(path):
    """A path as the key sees it: inside the clone relative to it, so that every clone shares the cache."""
    real = os.path.realpath(path)
    return os.path.relpath(real, ROOT) if real.startswith(ROOT + os.sep) else real


class Source:
    def __init__(self, entry):
        self.path = relative(os.path.join(entry["directory"], entry["file"]))
        self.directory = entry["directory"]
        self.arguments = entry.get("arguments") or shlex.split(entry["command"])
        normal = " ".join(self.arguments).replace(ROOT, ".")
        self.command_key = digest(normal, os.path.relpath(self.directory, ROOT))

    def preprocess_command(self):
        """The compile command with its output replaced by preprocessing to standard output."""
        arguments, skip = [], False
        for argument in self.arguments:
            if skip:
                skip = False
            elif argument in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
            elif argument not in ("-c", "-MD", "-MMD"):
                arguments.append(argument)
        return arguments + ["-E"]


def preprocessed(source):
    result = subprocess.run(source.preprocess_command(), cwd=source.directory, capture_output=True)
    if result.returncode != 0:
        # It does not compile: clang-tidy will say why.
        return None, []
    text = result.stdout
    included = sorted({relative(os.path.join(source.directory, m.decode(errors="replace")))
                       for m in LINE_MARKER.findall(text) if not m.startswith(b"<")})
    return text.replace(ROOT.encode(), b"."), included


# The digest of each file read in this run: the sources share most of their headers.
file_digests = {}


def file_digest(path):
    if path not in file_digests:
        try:
            with open(path if os.path.isabs(path) else os.path.join(ROOT, path), "rb") as file:
                file_digests[path] = hashlib.sha256(file.read()).digest()
        except OSError:
            file_digests[path] = b"missing"
    return file_digests[path]


def contents_key(files):
    hasher = hashlib.sha256()
    for path in files:
        hasher.update(path.encode() + b"\0" + file_digest(path))
    return hasher.hexdigest()


def check(source, setting, cache):
    """(path, passed, output, how): how is 'cached' when a remembered pass was found."""
    deps_file = os.path.join(cache, "deps-" + digest(setting, source.command_key, source.path))
    try:
        with open(deps_file) as file:
            included = json.load(file)
        quick_key = digest(setting, source.command_key, "quick", contents_key(included))
        if os.path.exists(os.path.join(cache, "pass-" + quick_key)):
            return source.path, True, "", "cached"
    except (OSError, ValueError):
        pass

    text, included = preprocessed(source)
    # Both keys are taken before clang-tidy runs: an edit meanwhile is not counted as checked.
    full_key = digest(setting, source.command_key, text) if text is not None else None
    quick_key = digest(setting, source.command_key, "quick", contents_key(included)) if included else None
    if full_key and os.path.exists(os.path.join(cache, "pass-" + full_key)):
        remember(cache, deps_file, included, quick_key)
        return source.path, True, "", "cached"

    result = subprocess.run(["clang-tidy", "-p", source.directory, *TIDY_ARGS, os.path.join(ROOT, source.path)],
                            cwd=ROOT, capture_output=True, text=True)
    output = "\n".join(line for line in (result.stdout + result.stderr).splitlines() if not NOISE.match(line))
    passed = result.returncode == 0 and "warning:" not in output and "error:" not in output
    if passed and full_key:
        touch(os.path.join(cache, "pass-" + full_key))
        remember(cache, deps_file, included, quick_key)
    return source.path, passed, output, "checked"


def remember(cache, deps_file, included, quick_key):
    """Keeps what the source included, and its pass under the quick key, for the next run."""
    if quick_key is None:
        return
    touch(os.path.join(cache, "pass-" + quick_key))
    temporary = f"{deps_file}.{os.getpid()}"
    with open(temporary, "w") as file:
        json.dump(included, file)
    os.replace(temporary, deps_file)


def touch(path):
    with open(path, "a"):
        pass
    os.utime(path)


def prune(cache, days=30):
    limit = time.time() - days * 86400
    for name in os.listdir(cache):
        path = os.path.join(cache, name)
        try:
            if os.path.getmtime(path) < limit:
                os.remove(path)
        except OSError:
            pass


def selected(sources, files):
    """The sources standing for FILEs: a source itself, or for a header every source that includes it."""
    by_path = {s.path: s for s in sources}
    chosen = {}
    for file in files:
        path = relative(file)
        if path in by_path:
            chosen[path] = by_path[path]
            continue
        if not os.path.isfile(os.path.join(ROOT, path)):
            fail(f"{file}: no such file")
        if not path.endswith((".h", ".hpp", ".inc")):
            fail(f"{file} is not compiled by the developer build")
        name = os.path.basename(path)
        pattern = re.compile(r'#\s*include\s*["<]([^">]*/)?' + re.escape(name) + '[">]')
        users = [s for s in sources if pattern.search(open(os.path.join(ROOT, s.path), errors="replace").read())]
        if not users:
            fail(f"{file}: no source of the developer build includes it")
        chosen.update((s.path, s) for s in users)
    return list(chosen.values())


def generate_moc(build_dir, sources):
    """Runs moc for the sources that include their moc output: their targets' moc steps only, which the build
    keeps apart from the libraries the targets link (AUTOGEN_ORIGIN_DEPENDS off)."""
    targets = set()
    for source in sources:
        with open(os.path.join(ROOT, source.path), errors="replace") as file:
            if not MOC_INCLUDE.search(file.read()):
                continue
        output = source.arguments[source.arguments.index("-o") + 1] if "-o" in source.arguments else ""
        found = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
        if found:
            targets.add(found.group(1) + "_autogen")
    if targets:
        subprocess.run(["cmake", "--build", build_dir, "--target", *sorted(targets)], check=True,
                       stdout=subprocess.DEVNULL)


def main():
    if len(sys.argv) < 2:
        fail("usage: tidy_gate.py BUILD_DIR [FILE...]")
    build_dir = os.path.realpath(sys.argv[1])
    if shutil.which("clang-tidy") is None:
        fail("clang-tidy is not installed (scripts/setup.sh installs it); the gate cannot pass without it")
    try:
        with open(os.path.join(build_dir, "compile_commands.json")) as file:
            entries = json.load(file)
    except OSError as error:
        fail(f"no compilation database in {build_dir}: {error}")
    sources, seen = [], set()
    for entry in entries:
        source = Source(entry)
        if not source.path.startswith("build/") and not os.path.isabs(source.path) and source.path not in seen:
            seen.add(source.path)
            sources.append(source)
    if len(sys.argv) > 2:
        sources = selected(sources, sys.argv[2:])

    generate_moc(build_dir, sources)
    compiler = sources[0].arguments[0] if sources else "c++"
    with open(os.path.join(ROOT, ".clang-tidy"), "rb") as file:
        setting = digest(KEY_FORMAT, file.read(), " ".join(TIDY_ARGS), tool_version("clang-tidy"),
                         tool_version(compiler))
    # A file added, removed or renamed may change which header an include finds: the quick key then
    # gives way to preprocessing.
    listed = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, capture_output=True).stdout
    setting = digest(setting, listed)
    cache = cache_folder()
    prune(cache)

    failed, counts = [], {"cached": 0, "checked": 0}
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, passed, output, how in pool.map(lambda s: check(s, setting, cache), sources):
            counts[how] += 1
            if not passed:
                failed.append(path)
                print(output or f"{path}: clang-tidy failed without saying why", flush=True)
    summary = f"{len(sources)} sources, {counts['checked']} checked, {counts['cached']} unchanged since a pass"
    if failed:
        print(f"lint: clang-tidy found problems in {len(failed)} of {summary}: {' '.join(failed)}", file=sys.stderr)
        return 1
    print(f"lint: clang-tidy clean ({summary})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
