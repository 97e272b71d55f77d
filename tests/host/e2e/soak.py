#!/usr/bin/env python3
"""A seeded random soak of the editor under real input.

vorn-host runs with the reference synthesizer in a real window (the X11
window natively, the Win32 window under Wine) on the project's display, and
xdotool works it as people do: taps, held clicks, drags with and without
Shift, Ctrl-clicks, right and double clicks, page tabs, lists opened and
chosen from, presses that end outside the window. Most gestures aim at the
controls of the view-tree dump, some anywhere. After each one the driver
waits, with a deadline, until the host idles again: a tracking loop that
never ends shows as idles that never come.

It holds when the host reports no sanitizer error and no unhandled exception,
still idles after the last gesture and quits by itself with status 0, and
every changeParameter of the call log has an index 0 to 105 and a finite
value from 0 to 1. On a failure it prints the seed and the gestures as a host
script, which replays headless (vorn-host --snapshot OUT.png --script FILE),
and keeps the log.

    soak.py native|wine HOST SECONDS SEED WORKDIR
"""
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
WIDTH, HEIGHT = 680, 420
# Where the host's window is put: away from the screen's corner, so that
# screen and window coordinates differ.
PLACE = (137, 91)
DEADLINE = 10.0
PANEL_PARAMETERS = 106
CHANGE = re.compile(r"^changeParameter\((-?\d+), (.*)\)$")
# The calls a user's input makes, which the headless replay must make alike.
USER_CALL = re.compile(r"^(changeParameter\(|selectProgram\(|vendorCommand\(Cmd(SetOption|Load|Save|Clear))")
# What the runtimes print when something went wrong.
ALARMS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
          "Unhandled exception", "Unhandled page fault", "wine: Unhandled")


class SoakFailure(Exception):
    pass


class CallLog:
    """The host's call log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.file = None
        self.rest = ""
        self.idles = 0
        self.passes = 0
        self.changes = 0
        self.bad = []
        self.user_calls = []

    def read(self):
        if self.file is None:
            if not os.path.exists(self.path):
                return
            self.file = open(self.path, "r", encoding="utf-8", errors="replace", newline="")
        text = self.rest + self.file.read()
        lines = text.split("\n")
        self.rest = lines.pop()
        for line in lines:
            line = line.rstrip("\r")
            if line == "editor: idle()":
                self.idles += 1
            elif line == "synthIdle()":
                self.passes += 1
            elif USER_CALL.match(line):
                self.user_calls.append(line)
                if line.startswith("changeParameter("):
                    self.changes += 1
                    self.check_change(line)

    def check_change(self, line):
        match = CHANGE.match(line)
        if not match:
            self.bad.append(line)
            return
        index, value = int(match.group(1)), match.group(2)
        try:
            number = float(value)
        except ValueError:
            number = math.nan
        if not (0 <= index < PANEL_PARAMETERS and math.isfinite(number) and 0.0 <= number <= 1.0):
            self.bad.append(line)


class Panel:
    """The places worth aiming at, from the view-tree dump."""

    def __init__(self, dump_lines):
        views = [json.loads(line) for line in dump_lines if line.strip()]
        self.header = []     # always shown
        self.tabs = []       # the page tabs, in page order
        self.pages = []      # each page's controls
        self.choices = set()
        chain = []
        page = None
        for view in views:
            depth = view["depth"]
            del chain[depth:]
            chain.append(view)
            if view["role"] != "child":
                continue
            if depth == 2 and view["class"] == "Panel":
                page = []
                self.pages.append(page)
                continue
            if view["class"] not in ("ImageKnob", "Slider", "PushButton", "ToggleButton", "PopupButton"):
                continue
            if depth == 2:
                if view["class"] == "PushButton" and view["bounds"][0] == 5:
                    self.tabs.append(view)
                else:
                    self.header.append(view)
            elif depth == 3 and page is not None:
                page.append(view)
            if view["class"] == "PopupButton":
                self.choices.add(tuple(view["bounds"]))
        if len(self.tabs) != 4 or len(self.pages) != 4 or not self.header:
            raise SoakFailure("the view dump does not show the panel's header, tabs and pages")


def centre(bounds):
    return ((bounds[0] + bounds[2]) // 2, (bounds[1] + bounds[3]) // 2)


class Driver:
    def __init__(self, rng, panel, log, env, origin, screen):
        self.rng = rng
        self.screen = screen
        self.panel = panel
        self.log = log
        self.env = env
        self.origin = origin
        self.page = 0
        self.script = []
        self.gestures = 0
        self.kinds = {}

    # --- xdotool and waiting -------------------------------------------------

    def tool(self, *words):
        result = subprocess.run(["xdotool", *words], env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise SoakFailure("xdotool %s failed: %s" % (" ".join(words), result.stderr.strip()))

    def at(self, x, y):
        return [str(self.origin[0] + x), str(self.origin[1] + y)]

    def on_screen(self, x, y):
        """The window point nearest to (x, y) that the pointer can reach."""
        x = min(max(x, -self.origin[0]), self.screen[0] - 1 - self.origin[0])
        y = min(max(y, -self.origin[1]), self.screen[1] - 1 - self.origin[1])
        return x, y

    def until(self, what, done, deadline=DEADLINE):
        end = time.monotonic() + deadline
        while True:
            self.log.read()
            if done():
                return
            if time.monotonic() > end:
                raise SoakFailure("waited %g s in vain for %s" % (deadline, what))
            time.sleep(0.002)

    def settled(self):
        """Two idles after now: any loop the input started is over."""
        self.log.read()
        target = self.log.idles + 2
        self.until("the host to idle again (a tracking loop that never ended?)",
                   lambda: self.log.idles >= target)

    def taken(self):
        """A pass of the tracking loop the press started, or two idles when nothing took it."""
        self.log.read()
        passes, idles = self.log.passes, self.log.idles
        self.until("the press to be taken or passed over",
                   lambda: self.log.passes > passes or self.log.idles >= idles + 2)

    # --- where to aim --------------------------------------------------------

    def target(self):
        """Where a press goes: mostly a control that is shown now, sometimes
        anywhere on the window. Never outside it: there a window manager
        would take the press (a drag on the title bar moves the window)."""
        rng = self.rng
        if rng.random() < 0.85:
            views = self.panel.header + self.panel.pages[self.page]
            view = rng.choice(views)
            b = view["bounds"]
            return rng.randrange(b[0], b[2]), rng.randrange(b[1], b[3]), view
        return rng.randrange(WIDTH), rng.randrange(HEIGHT), None

    def far(self):
        """A point well past the window, as a drag overshoots it."""
        rng = self.rng
        return self.on_screen(rng.randrange(-120, WIDTH + 120), rng.randrange(-60, HEIGHT + 60))

    # --- the gestures --------------------------------------------------------

    def run_one(self):
        kind = self.rng.choices(
            ["tap", "held", "drag", "ctrl", "right", "double", "tab", "list", "outside"],
            weights=[22, 12, 22, 7, 6, 6, 8, 10, 7])[0]
        self.kinds[kind] = self.kinds.get(kind, 0) + 1
        self.gestures += 1
        getattr(self, "do_" + kind)()

    def note(self, *lines):
        self.script.extend(lines)

    def tap_at(self, x, y, button="1", words=""):
        self.note("tap %d %d%s" % (x, y, words))
        self.tool("mousemove", "--sync", *self.at(x, y), "click", button)
        self.settled()

    def do_tap(self):
        x, y, view = self.target()
        self.tap_at(x, y)

    def do_right(self):
        x, y, _ = self.target()
        self.tap_at(x, y, "3", " right")

    def do_ctrl(self):
        x, y, _ = self.target()
        self.note("tap %d %d ctrl" % (x, y))
        self.tool("mousemove", "--sync", *self.at(x, y), "keydown", "ctrl", "click", "1", "keyup", "ctrl")
        self.settled()

    def do_double(self):
        x, y, _ = self.target()
        self.note("click %d %d" % (x, y), "double %d %d" % (x, y))
        self.tool("mousemove", "--sync", *self.at(x, y), "click", "--repeat", "2", "--delay", "40", "1")
        self.settled()

    def do_held(self):
        x, y, _ = self.target()
        self.note("press %d %d" % (x, y), "hold 2", "release")
        self.tool("mousemove", "--sync", *self.at(x, y), "mousedown", "1")
        self.taken()
        self.tool("mouseup", "1")
        self.settled()

    def seen(self):
        """Two passes of the tracking loop after now, so one sampled what was
        just sent (moves are sent with --sync: the server has the pointer
        there when xdotool returns); or an idle, when no loop runs."""
        self.log.read()
        passes, idles = self.log.passes, self.log.idles
        self.until("a pass to see the input, or an idle",
                   lambda: self.log.passes >= passes + 2 or self.log.idles > idles)

    def do_drag(self):
        rng = self.rng
        x, y, _ = self.target()
        self.note("press %d %d" % (x, y))
        self.tool("mousemove", "--sync", *self.at(x, y), "mousedown", "1")
        self.taken()
        shift = False
        for _ in range(rng.randrange(2, 7)):
            if rng.random() < 0.3:
                shift = not shift
                self.tool("keydown" if shift else "keyup", "shift")
                self.seen()
                # A pass at the same point sees the key first.
                self.note("keys shift" if shift else "keys", "hold 1")
            if rng.random() < 0.3:
                x, y = self.far()
            else:
                x, y = self.on_screen(x + rng.randrange(-60, 61), y + rng.randrange(-60, 61))
            self.note("drag %d %d" % (x, y))
            self.tool("mousemove", "--sync", *self.at(x, y))
            self.seen()
        self.note("release")
        self.tool("mouseup", "1")
        if shift:
            self.tool("keyup", "shift")
        self.settled()

    def do_outside(self):
        x, y, _ = self.target()
        ox, oy = self.on_screen(*self.rng.choice([(-40, y), (WIDTH + 40, y), (x, -30), (x, HEIGHT + 30)]))
        self.note("press %d %d" % (x, y), "drag %d %d" % (ox, oy), "release")
        self.tool("mousemove", "--sync", *self.at(x, y), "mousedown", "1")
        self.taken()
        self.tool("mousemove", "--sync", *self.at(ox, oy))
        self.seen()
        self.tool("mouseup", "1")
        self.settled()

    def do_tab(self):
        page = self.rng.randrange(4)
        x, y = centre(self.panel.tabs[page]["bounds"])
        self.tap_at(x, y)
        self.page = page

    def do_list(self):
        rng = self.rng
        choices = [v for v in self.panel.header + self.panel.pages[self.page] if v["class"] == "PopupButton"]
        b = rng.choice(choices)["bounds"]
        self.tap_at(*centre(b))
        if b[2] - b[0] > 150:
            # The program selector's grid of 128 names.
            x, y = rng.randrange(10, 670), rng.randrange(52, 403)
        else:
            # A choice's list: 120 pixels centred under it, two items a row.
            left = b[0] - (120 - (b[2] - b[0])) // 2
            x, y = rng.randrange(left + 1, left + 119), rng.randrange(b[3] + 1, b[3] + 1 + 12 * rng.randrange(1, 5))
        self.tap_at(x, y)


def find_window(env, title, log):
    end = time.monotonic() + 60
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(title)],
                               env=env, capture_output=True, text=True).stdout.split()
        log.read()
        if found and log.idles >= 3:
            return found[0]
        time.sleep(0.05)
    raise SoakFailure("the host's window %r did not appear and idle within 60 s" % title)


def geometry(env, window):
    """The window's client area on the screen: under a reparenting window
    manager its position relative to its parent is the frame's inset."""
    out = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True).stdout
    values = {}
    for line in out.split("\n"):
        name, _, value = line.strip().partition(":")
        values[name] = value.strip()
    try:
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]))
    except (KeyError, ValueError):
        return -1, -1, 0


def place_window(env, window, log):
    """Moves the host's window away from the corner and waits until the
    editor itself sees it there: a tap through the driver would otherwise
    land where the window was."""
    subprocess.run(["xdotool", "windowmove", window, str(PLACE[0]), str(PLACE[1])], env=env)
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        x, y, width = geometry(env, window)
        if (x, y) == PLACE and width == WIDTH:
            return PLACE
        time.sleep(0.02)
    # A window manager may keep it elsewhere; work where it is.
    x, y, width = geometry(env, window)
    if width != WIDTH or x < 0 or y < 0:
        raise SoakFailure("the host's window is at %d, %d and %d wide" % (x, y, width))
    return x, y


def screen_size(env):
    out = subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True, text=True).stdout.split()
    if len(out) != 2:
        raise SoakFailure("xdotool does not tell the screen's size")
    return int(out[0]), int(out[1])


def focus_window(env, window):
    """Gives the host's window the keyboard, as a desktop does the window a
    user works in. Without a window manager the keys would go to whatever
    lies under the pointer, and Wine would never hear of a Shift let go while
    a drag is past the window's edge."""
    subprocess.run(["xdotool", "windowfocus", window], env=env, capture_output=True)
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        focused = subprocess.run(["xdotool", "getwindowfocus"], env=env, capture_output=True,
                                 text=True).stdout.strip()
        if focused == window:
            return
        time.sleep(0.02)
    raise SoakFailure("the host's window did not take the keyboard focus")


def host_command(mode, host, args):
    if mode == "wine":
        return [os.path.join(ROOT, "scripts", "wine-run"), "--hidden-display", host, *args]
    return [host, *args]


def wine_path(path):
    return "Z:" + path.replace("/", "\\") if path else path


def view_dump(mode, host, work):
    views = os.path.join(work, "views.jsonl")
    args = ["--snapshot", os.path.join(work, "opened.png") if mode == "native" else wine_path(os.path.join(work, "opened.png")),
            "--views", views if mode == "native" else wine_path(views)]
    result = subprocess.run(host_command(mode, host, args), capture_output=True, text=True)
    if result.returncode != 0:
        raise SoakFailure("the headless view dump failed: %s" % result.stderr.strip())
    with open(views, encoding="ascii") as dump:
        return dump.read().split("\n")


def write_script(work, mode, seed, lines):
    path = os.path.join(work, "gestures.txt")
    with open(path, "w") as out:
        out.write("# soak %s, seed %d: the gestures sent, as a host script\n" % (mode, seed))
        out.write("\n".join(lines) + "\n")
    return path


def replay_headless(mode, host, work, script, real):
    """The gestures as a script on the headless window, with a programs
    folder as empty as the real run's was: they must run to the end and make
    the same calls as the real input made."""
    log_path = os.path.join(work, "replay-log.txt")
    programs = os.path.join(work, "replay-programs")
    os.makedirs(programs)
    paths = [os.path.join(work, "replayed.png"), script, log_path, programs]
    if mode == "wine":
        paths = [wine_path(path) for path in paths]
    args = ["--snapshot", paths[0], "--script", paths[1], "--log", paths[2], "--programs", paths[3]]
    result = subprocess.run(host_command(mode, host, args), capture_output=True, text=True)
    if result.returncode != 0:
        return "the gestures did not replay headless: %s" % result.stderr.strip()
    replayed = CallLog(log_path)
    replayed.read()
    for i, (seen, again) in enumerate(zip(real.user_calls, replayed.user_calls)):
        if seen != again:
            return "call %d of the user's differs: %s in the real window, %s in the headless replay" % (
                i + 1, seen, again)
    if len(real.user_calls) != len(replayed.user_calls):
        return "the real window made %d of the user's calls, the headless replay %d" % (
            len(real.user_calls), len(replayed.user_calls))
    return ""


def soak(mode, host, seconds, seed, work):
    shutil.rmtree(work, ignore_errors=True)
    programs = os.path.join(work, "programs")
    os.makedirs(programs)
    env = dict(os.environ)
    env["DISPLAY"] = subprocess.run([os.path.join(ROOT, "scripts", "ensure-display")],
                                    capture_output=True, text=True, check=True).stdout.strip()
    if mode == "wine":
        # Unhandled exceptions are reported on this channel.
        env["WINEDEBUG"] = "-all,err+seh"
    panel = Panel(view_dump(mode, host, work))

    log_path = os.path.join(work, "log.txt")
    title = "vorn soak %s %d" % (mode, os.getpid())
    # The gestures go on until SECONDS after the host started; it quits by
    # itself a little later.
    host_seconds = seconds + 8
    native = mode == "native"
    args = ["--seconds", str(host_seconds), "--title", title,
            "--log", log_path if native else wine_path(log_path),
            "--programs", programs if native else wine_path(programs)]
    errors = open(os.path.join(work, "host-stderr.txt"), "w")
    started = time.monotonic()
    process = subprocess.Popen(host_command(mode, host, args), env=env, stdout=errors, stderr=errors)
    log = CallLog(log_path)
    rng = random.Random(seed)
    driver = None
    try:
        window = find_window(env, title, log)
        origin = place_window(env, window, log)
        focus_window(env, window)
        screen = screen_size(env)
        driver = Driver(rng, panel, log, env, origin, screen)
        # Away from the window, so that nothing reacts before the first gesture.
        driver.tool("mousemove", "--sync", str(screen[0] - 1), str(screen[1] - 1))
        driver.settled()
        end = started + seconds
        while time.monotonic() < end:
            driver.run_one()
        if driver.gestures == 0:
            raise SoakFailure("the host took the whole time to start; no gesture was sent")
        # Still idling, then gone by itself.
        driver.settled()
        remaining = host_seconds - (time.monotonic() - started) + 30
        try:
            status = process.wait(timeout=max(remaining, 30))
        except subprocess.TimeoutExpired:
            raise SoakFailure("the host did not quit by itself")
        if status != 0:
            raise SoakFailure("the host quit with status %d" % status)
        log.read()
        with open(log_path, errors="replace") as whole:
            last = whole.read().rstrip("\n").split("\n")[-2:]
        if [line.rstrip("\r") for line in last] != ["editor: close()", "editor: delete()"]:
            raise SoakFailure("the log does not end with the editor closed and deleted: %s" % last)
        if log.bad:
            raise SoakFailure("changeParameter out of its range: %s" % "; ".join(log.bad[:5]))
        replayed = replay_headless(mode, host, work, write_script(work, mode, seed, driver.script), log)
        if replayed:
            raise SoakFailure(replayed)
        errors.close()
        with open(os.path.join(work, "host-stderr.txt"), errors="replace") as report:
            text = report.read()
        alarms = [line for line in text.split("\n") if any(alarm in line for alarm in ALARMS)]
        if alarms:
            raise SoakFailure("the host reported: %s" % alarms[0])
    except SoakFailure as failure:
        if process.poll() is None:
            process.kill()
        subprocess.run(["xdotool", "mouseup", "1", "keyup", "shift", "keyup", "ctrl"], env=env)
        replay = write_script(work, mode, seed, driver.script if driver else [])
        print("soak %s FAILED with seed %d: %s" % (mode, seed, failure))
        print("the gestures sent: %s (replay: vorn-host --snapshot out.png --script %s)" % (replay, replay))
        print("the call log: %s; the host's errors: %s" % (log_path, os.path.join(work, "host-stderr.txt")))
        if driver:
            print("\n".join(driver.script[-40:]))
        return 1
    kinds = ", ".join("%s %d" % item for item in sorted(driver.kinds.items()))
    print("soak %s, seed %d: %d gestures (%s), %d parameter changes, %d passes of tracking loops, "
          "%d idles; clean" % (mode, seed, driver.gestures, kinds, log.changes, log.passes, log.idles))
    return 0


def main(argv):
    if len(argv) != 6 or argv[1] not in ("native", "wine"):
        print(__doc__.strip().split("\n")[-1].strip(), file=sys.stderr)
        return 2
    return soak(argv[1], os.path.abspath(argv[2]), float(argv[3]), int(argv[4]), os.path.abspath(argv[5]))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
