#!/usr/bin/python3
# `cmake --install` into a temporary prefix, then the installed tree as a user meets it,
# after moving the whole prefix elsewhere:
#   the files (no more, no fewer), mavix-cli and its drawing verbs from the moved prefix,
#   the desktop entry (desktop-file-validate), the AppStream data (appstreamcli), the
#   worksheet file type in a MIME database built from it, the icon at every size,
#   the manual pages as man shows them (no warning, no line wider than the terminal,
#   every option of the program), and the bash completion of mavix-cli's verbs and options
#   against the usage that mavix-cli prints.
# Usage: install_test.py BUILD_DIR APP_ID
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unicodedata

BUILD, APP_ID = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kw)


ICON_SIZES = [16, 32, 48, 64, 128, 256]
EXPECTED = {
    "bin/mavix",
    "bin/mavix-cli",
    "libexec/mavix/mavix-cli-gui",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    "share/mime/packages/mavix.xml",
    "share/icons/hicolor/scalable/apps/mavix.svg",
    "share/bash-completion/completions/mavix-cli",
    "share/man/man1/mavix.1",
    "share/man/man1/mavix-cli.1",
    "share/man/ja/man1/mavix.1",
    "share/man/ja/man1/mavix-cli.1",
} | {f"share/icons/hicolor/{n}x{n}/apps/mavix.png" for n in ICON_SIZES}

tmp = tempfile.mkdtemp(prefix="mavix-install-")
try:
    first = os.path.join(tmp, "first")
    r = run(["cmake", "--install", BUILD, "--prefix", first])
    if r.returncode != 0:
        print(r.stdout, r.stderr)
        sys.exit(1)
    # Relocated: nothing may depend on the prefix it was installed into.
    prefix = os.path.join(tmp, "moved", "mavix")
    os.makedirs(os.path.dirname(prefix))
    shutil.move(first, prefix)
    p = lambda rel: os.path.join(prefix, rel)

    files = set()
    for root, _, names in os.walk(prefix):
        files |= {os.path.relpath(os.path.join(root, n), prefix) for n in names}
    check(files == EXPECTED, f"installed files: missing {sorted(EXPECTED - files)}, "
          f"unexpected {sorted(files - EXPECTED)}")
    for program in ["bin/mavix", "bin/mavix-cli", "libexec/mavix/mavix-cli-gui"]:
        check(os.access(p(program), os.X_OK), f"{program} is executable")

    # mavix-cli and the drawing verbs' helper, from the moved prefix.
    r = run([p("bin/mavix-cli"), "--version"])
    check(r.returncode == 0 and r.stdout == "mavix-cli 4.00\n", f"--version: {r.stdout!r}")
    sheet = os.path.join(tmp, "sheet.csv")
    with open(sheet, "w", encoding="utf-8") as f:
        f.write("品名,数量\n東京,=2*21\n")
    r = run([p("bin/mavix-cli"), "cells", sheet, "B2"])
    check(r.stdout.split("\t")[:2] == ["B2", "42"],
          f"cells from the moved prefix: {r.stdout!r} {r.stderr!r}")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    pdf = os.path.join(tmp, "sheet.pdf")
    r = run([p("bin/mavix-cli"), "pdf", sheet, pdf], env=env)
    check(r.returncode == 0 and open(pdf, "rb").read(5) == b"%PDF-",
          f"pdf from the moved prefix: exit {r.returncode}, {r.stderr!r}")

    # The desktop entry, its program and icon, and the AppStream data naming it.
    entry = p(f"share/applications/{APP_ID}.desktop")
    r = run(["desktop-file-validate", entry])
    check(r.returncode == 0 and r.stdout + r.stderr == "",
          f"desktop-file-validate: {r.stdout}{r.stderr}")
    text = open(entry, encoding="utf-8").read()
    execs = re.findall(r"^Exec=(\S+)", text, re.M)
    check(execs and all(os.path.basename(e) == "mavix" for e in execs), f"Exec lines {execs}")
    check("\nIcon=mavix\n" in text, "the entry names the icon mavix")
    check("MimeType=application/x-mavix;\n" in text, "the entry opens worksheets")
    r = run(["appstreamcli", "validate", "--no-net", p(f"share/metainfo/{APP_ID}.metainfo.xml")])
    check(r.returncode == 0, f"appstreamcli validate: {r.stdout}{r.stderr}")
    meta = open(p(f"share/metainfo/{APP_ID}.metainfo.xml"), encoding="utf-8").read()
    check(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>' in meta,
          "the AppStream data launches the installed entry")
    for n in ICON_SIZES:
        with open(p(f"share/icons/hicolor/{n}x{n}/apps/mavix.png"), "rb") as f:
            head = f.read(24)
        check(head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (n, n),
              f"the {n}x{n} icon is a PNG of that size")

    # The worksheet file type, in a MIME database of the installed package and the base one.
    mime = os.path.join(tmp, "mime")
    os.makedirs(os.path.join(mime, "packages"))
    shutil.copy("/usr/share/mime/packages/freedesktop.org.xml", os.path.join(mime, "packages"))
    shutil.copy(p("share/mime/packages/mavix.xml"), os.path.join(mime, "packages"))
    r = run(["update-mime-database", mime], env=dict(os.environ, PKGSYSTEM_ENABLE_FSYNC="0", XDG_DATA_DIRS=tmp))
    check(r.returncode == 0 and r.stderr == "", f"update-mime-database: {r.stderr}")
    globs = open(os.path.join(mime, "globs2"), encoding="utf-8").read()
    check(re.search(r"^\d+:application/x-mavix:\*\.mvx$", globs, re.M), "*.mvx is a worksheet")

    # The manual pages as man shows them on a terminal of 80 columns.
    usage = run([p("bin/mavix-cli")]).stderr
    help_text = run([p("bin/mavix-cli"), "--help"]).stdout
    verbs = {}
    for line in re.sub(r"\n\s{10,}", " ", usage).splitlines():
        m = re.match(r"(?:usage:)?\s*mavix-cli (\w+)(.*)", line)
        if m:
            verbs[m.group(1)] = set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", m.group(2)))
            if "[SEARCH OPTIONS]" in m.group(2):
                search = re.search(r"Search options.*?\n\n", help_text, re.S).group(0)
                verbs[m.group(1)] |= set(re.findall(r"^\s+(--[a-z-]+)", search, re.M))
    check(len(verbs) == 9, f"the verbs in mavix-cli's usage: {sorted(verbs)}")
    cli_options = set().union(*verbs.values()) | {"--help", "--version"}
    window_options = {"--minimized", "--maximized", "--hidden", "--show-help"}
    man_env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MAN_KEEP_FORMATTING="")
    for lang in ["", "ja/"]:
        for page, words in [("mavix", window_options),
                            ("mavix-cli", cli_options | set(verbs))]:
            name = f"share/man/{lang}man1/{page}.1"
            r = run(["man", "--warnings", "-E", "UTF-8", "-l", p(name)], env=man_env)
            shown = r.stdout
            check(r.returncode == 0 and r.stderr == "", f"{name}: man says {r.stderr!r}")
            for line in shown.splitlines():
                width = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)
                check(width <= 80, f"{name}: a line of {width} columns: {line}")
            missing = {w for w in words if not re.search(rf"(?<![\w-]){w}(?![\w-])", shown)}
            check(not missing, f"{name} does not tell {sorted(missing)}")
            check(("名前" in shown) == (lang == "ja/"), f"{name} is in its language")

    # The completion of mavix-cli's verbs and of each verb's options.
    script = p("share/bash-completion/completions/mavix-cli")

    def complete(*words):
        code = (f"source '{script}'\nCOMP_WORDS=({' '.join(repr(w) for w in words)})\n"
                f"COMP_CWORD={len(words) - 1}\n_mavix_cli\nprintf '%s\\n' \"${{COMPREPLY[@]}}\"")
        r = run(["bash", "--norc", "-c", code], cwd=tmp)
        return set(r.stdout.split())

    check(complete("mavix-cli", "") == set(verbs) | {"--help", "--version"},
          f"verbs completed: {sorted(complete('mavix-cli', ''))}")
    for verb, options in verbs.items():
        got = complete("mavix-cli", verb, "x.mvx", "-")
        check(got == options, f"{verb}: completes {sorted(got)}, its usage has {sorted(options)}")
    for name in ["a.mvx", "b.CSV", "c.xlsx", "d.txt"]:
        open(os.path.join(tmp, name), "w").close()
    got = complete("mavix-cli", "convert", "")
    check({"a.mvx", "b.CSV", "c.xlsx"} <= got and "d.txt" not in got,
          f"convert offers the files it reads: {sorted(got)}")
    got = complete("mavix-cli", "convert", "a.mvx", "")
    check("d.txt" in got, f"convert offers any file to write: {sorted(got)}")
    check(complete("mavix-cli", "find", "a.mvx", "x", "--cond", ">") == {"\\>", "\\>="},
          "--cond offers its comparisons, quoted")
finally:
    shutil.rmtree(tmp, ignore_errors=True)

print(f"{len(failures)} failed" if failures else "every check passed")
sys.exit(1 if failures else 0)
