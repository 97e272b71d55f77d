#!/usr/bin/env python3
"""The LV2 bundle in a real music host: jalv with the editor as its UI.

A JACK server of the test's own (the dummy driver, no real-time scheduling,
under a name no one else uses) runs jalv.gtk3 or jalv.qt5 on the project's
display with the bundle on LV2_PATH. xdotool works the editor's window as a
user does, and each step waits, with a deadline, for what it should bring
about:

- the editor's window appears inside the host's and shows the panel: its
  pixels, read back from the X server, equal the headless snapshot of
  vorn-host in the same state, as it opens, after a tap on "+" (the next
  program) and after a tap on the filter tab;
- the program chosen reaches the plug-in's ports, and a knob dragged far past
  both ends sends its parameter exactly 0 and 1 and nothing outside;
- notes from a MIDI sequencer on the JACK server reach the plug-in, whose
  voice count output reaches the panel;
- the plug-in traces what it receives through the LV2 log (jalv.gtk3 prints
  it with -t, jalv.qt5, which takes no options, always): the program's
  values, the drag's values; with GTK a value set on the host's side
  (-c amp=0.25) shows on the panel and in the trace;
- the knob dragged out of jalv's window to the screen's top row and back
  keeps tracking: its values rise to 1 and fall to 0 once;
- closing the host's window in the middle of a drag ends jalv with status 0,
  with no X error and no sanitizer report (the asan build runs the UI and
  the module with the sanitizers preloaded into jalv).

It prints how often the host idled the editor.

    jalv_session.py gtk3|qt5 native|asan BUNDLES VORN_HOST EDITOR_PROBE CLOSE_WINDOW
                    SANITIZER_START WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "golden"))
import png_compare  # noqa: E402

URI = "urn:vorn:synth"
TITLE = "vorn synth"
PARAMETERS = 108
AMP = 0  # the header's amp knob, on every page
PLUS = (211, 44)
FILTER_TAB = (46, 213)
AMP_KNOB = (151, 102)
HOST_AMP = 0.25
ALARMS = ("X Error", "BadWindow", "BadDrawable", "KTWND", "ERROR: AddressSanitizer",
          "runtime error:", "Segmentation fault", "suil error", "vorn: ")
TRACE = re.compile(r"vorn: parameter (\d+) (\w+) = (\S+)")
SET = re.compile(r"^editor: setParameter\((\d+), (\S+)\)$")


class Failure(Exception):
    pass


def wait_for(what, check, deadline):
    """Calls check until it gives something true; a Failure naming what after deadline s."""
    end = time.monotonic() + deadline
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure(f"waited {deadline} s for {what}")
        time.sleep(0.02)


def read(path):
    try:
        with open(path, errors="replace") as file:
            return file.read()
    except OSError:
        return ""


class Session:
    def __init__(self, frontend, mode, bundles, host, probe, close, start, work):
        self.frontend, self.mode = frontend, mode
        self.bundles, self.host, self.probe, self.close = bundles, host, probe, close
        self.sanitizer_start = start
        self.work = work
        self.deadline = 30.0 if mode == "asan" else 10.0
        self.server = f"vorn-{frontend}-{os.getpid()}"
        self.home = os.path.join(work, "home")
        os.makedirs(self.home)
        self.calls = os.path.join(work, "calls.log")
        self.out = os.path.join(work, "jalv.out")
        self.err = os.path.join(work, "jalv.err")
        self.defaults = self.read_defaults()
        self.processes = []
        self.jalv = None
        self.shots = 0

    def read_defaults(self):
        text = read(os.path.join(self.bundles, "vorn.lv2", "vorn.ttl"))
        found = re.findall(r"lv2:index (\d+) ;\s+lv2:symbol \"\w+\" ;\s+lv2:name \"[^\"]*\" ;"
                           r"\s+lv2:default (\S+) ;", text)
        defaults = {int(index): value for index, value in found}
        if sorted(defaults) != list(range(PARAMETERS)):
            raise Failure("vorn.ttl does not give a default for every parameter")
        return defaults

    def environment(self):
        env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.home,
                   LV2_PATH=self.bundles, JACK_DEFAULT_SERVER=self.server,
                   JACK_NO_START_SERVER="1", VORN_LV2_CALL_LOG=self.calls)
        os.chmod(self.home, 0o700)
        if self.mode == "asan":
            libraries = [subprocess.run(["gcc", f"-print-file-name={name}"], check=True,
                                        capture_output=True, text=True).stdout.strip()
                         for name in ("libasan.so", "libubsan.so")]
            # jalv and the toolkits leak at exit by design; the module's own
            # leaks are the sanitized unit tests' business.
            env.update(LD_PRELOAD=":".join(libraries + [self.sanitizer_start]),
                       ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0",
                       UBSAN_OPTIONS="print_stacktrace=1")
        return env

    def start_jack(self):
        jack = subprocess.Popen(["jackd", "--no-realtime", "-n", self.server, "-d", "dummy",
                                 "-r", "48000", "-p", "256"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=dict(os.environ, JACK_NO_AUDIO_RESERVATION="1"))
        self.processes.append(jack)
        subprocess.run(["jack_wait", "-s", self.server, "-w", "-t", str(int(self.deadline))],
                       check=True, stdout=subprocess.DEVNULL)

    def start_jalv(self):
        command = [f"jalv.{self.frontend}"]
        if self.frontend == "gtk3":
            command += ["-t", "-c", f"amp={HOST_AMP}", "--jack-name", "vorn-test"]
        command.append(URI)
        # Parked away from the window, as in the headless run.
        self.xdotool("mousemove", "1279", "1023")
        self.jalv = subprocess.Popen(command, stdout=open(self.out, "w"),
                                     stderr=open(self.err, "w"), env=self.environment())
        self.processes.append(self.jalv)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], check=True)

    def find_editor(self):
        def found():
            result = subprocess.run([self.probe, "find", TITLE], capture_output=True, text=True)
            return result.stdout.split() if result.returncode == 0 else None
        window, x, y = wait_for("the editor's window inside jalv's", found, self.deadline)
        self.window, self.origin = window, (int(x), int(y))

    def idles(self):
        return read(self.calls).count("editor: idle()")

    def trace(self):
        return [(int(i), float(v)) for i, _, v in TRACE.findall(read(self.err))]

    # The headless state the window must show: vorn-host opens on program 0,
    # so first every parameter goes where the plug-in starts.
    def expected_picture(self, name, steps):
        script = os.path.join(self.work, f"{name}.txt")
        lines = [f"automate {i} {self.defaults[i]}" for i in range(PARAMETERS)]
        if self.frontend == "gtk3":
            lines.append(f"automate {AMP} {HOST_AMP}")
        with open(script, "w") as file:
            file.write("\n".join(lines + steps) + "\n")
        picture = os.path.join(self.work, f"{name}.expected.png")
        log = os.path.join(self.work, f"{name}.expected.log")
        subprocess.run([self.host, "--snapshot", picture, "--script", script, "--log", log],
                       check=True, env=dict(os.environ, HOME=self.home))
        return picture, log

    def wait_picture(self, name, steps):
        expected, log = self.expected_picture(name, steps)
        _, _, want = png_compare.read_png(expected)
        actual = os.path.join(self.work, f"{name}.window.png")

        def same():
            shot = subprocess.run([self.probe, "shot", self.window, actual])
            return shot.returncode == 0 and png_compare.read_png(actual)[2] == want
        try:
            wait_for(f"the window to show {expected}", same, self.deadline)
        except Failure:
            png_compare.compare(expected, actual, os.path.join(self.work, f"{name}.diff.png"))
            raise
        return log

    def tap(self, point):
        x, y = self.origin[0] + point[0], self.origin[1] + point[1]
        self.xdotool("mousemove", "--sync", str(x), str(y))
        self.xdotool("click", "1")

    def step_open(self):
        self.find_editor()
        self.wait_picture("open", [])
        if self.frontend == "gtk3":
            wait_for("the plug-in's trace of amp = 0.25",
                     lambda: (AMP, HOST_AMP) in self.trace(), self.deadline)

    def step_program(self):
        traced = len(self.trace())
        self.tap(PLUS)
        log = self.wait_picture("program", [f"tap {PLUS[0]} {PLUS[1]}"])
        # What program 1 sets, as the headless synthesizer told its editor.
        told = {}
        for line in read(log).splitlines():
            match = SET.match(line)
            if match:
                told[int(match.group(1))] = float(match.group(2))
        start = {i: float(v) for i, v in self.defaults.items()}
        if self.frontend == "gtk3":
            start[AMP] = HOST_AMP
        changed = {i: v for i, v in told.items() if v != start[i]}
        if not changed:
            raise Failure("program 1 changes no parameter, so the step shows nothing")

        def arrived():
            seen = dict(self.trace()[traced:])
            return all(seen.get(i) == v for i, v in changed.items())
        wait_for(f"the plug-in's ports to take program 1's {len(changed)} values", arrived,
                 self.deadline)

    def step_page(self):
        self.tap(FILTER_TAB)
        self.wait_picture("filter", [f"tap {PLUS[0]} {PLUS[1]}",
                                     f"tap {FILTER_TAB[0]} {FILTER_TAB[1]}"])

    def drag_amp(self, offsets, press=True):
        x, y = self.origin[0] + AMP_KNOB[0], self.origin[1] + AMP_KNOB[1]
        if press:
            self.xdotool("mousemove", "--sync", str(x), str(y))
            self.xdotool("mousedown", "1")
        for dy in offsets:
            self.xdotool("mousemove", "--sync", str(x), str(y + dy))
            passes = read(self.calls).count("synthIdle()")
            wait_for("a pass of the knob's tracking loop",
                     lambda: read(self.calls).count("synthIdle()") > passes, self.deadline)

    def amp_values(self):
        """The amp values the plug-in received since the drag began."""
        return [v for i, v in self.trace()[self.traced:] if i == AMP]

    def step_drag(self):
        self.traced = len(self.trace())
        # 64 pixels of travel take the knob across its range; the pointer
        # stays over the panel.
        self.drag_amp(range(-10, -91, -10))
        wait_for("amp to reach 1 in the plug-in", lambda: 1.0 in self.amp_values(), self.deadline)
        self.drag_amp(range(-80, 251, 10), press=False)
        self.xdotool("mouseup", "1")
        wait_for("amp to reach 0 in the plug-in", lambda: self.amp_values()[-1:] == [0.0],
                 self.deadline)
        outside = [v for v in self.amp_values() if not 0.0 <= v <= 1.0]
        if outside:
            raise Failure(f"amp values outside 0…1 reached the plug-in: {outside}")

    def step_drag_out(self):
        """The amp knob dragged above jalv's window to the screen's top row and
        back below its press point: the loop takes every step, and the values
        rise to 1 and fall to 0 without a jump the other way."""
        self.traced = len(self.trace())
        top = -(self.origin[1] + AMP_KNOB[1])
        self.drag_amp(list(range(-10, top, -10)) + list(range(top, 101, 10)))
        self.xdotool("mouseup", "1")
        wait_for("amp to reach 0 in the plug-in", lambda: self.amp_values()[-1:] == [0.0],
                 self.deadline)
        values = self.amp_values()
        turn = values.index(1.0) if 1.0 in values else None
        if turn is None or values[:turn + 1] != sorted(values[:turn + 1]) or \
                values[turn:] != sorted(values[turn:], reverse=True):
            raise Failure(f"amp did not rise to 1 and fall to 0 once: {values}")

    def step_notes(self):
        sequencer = subprocess.Popen(["jack_midiseq", "vorn-notes", "48000", "0", "60", "36000"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     env=dict(os.environ, JACK_DEFAULT_SERVER=self.server))
        self.processes.append(sequencer)
        midi_in = "vorn-test:midi_in" if self.frontend == "gtk3" else f"{TITLE}:midi_in"

        def connected():
            return subprocess.run(["jack_connect", "vorn-notes:out", midi_in],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  env=dict(os.environ, JACK_DEFAULT_SERVER=self.server)
                                  ).returncode == 0
        wait_for("the sequencer's port to connect to the plug-in's MIDI input", connected,
                 self.deadline)
        wait_for("the plug-in's voice count to reach the editor",
                 lambda: "forceResult(CmdVoiceCount, 1)" in read(self.calls), self.deadline)
        sequencer.terminate()
        sequencer.wait()

    def wait_end(self):
        try:
            status = self.jalv.wait(timeout=self.deadline)
        except subprocess.TimeoutExpired:
            raise Failure("jalv did not end after its window was closed")
        if status != 0:
            raise Failure(f"jalv ended with status {status}")

    def step_close_in_drag(self):
        idles = self.idles()
        wait_for("the host to idle the editor", lambda: self.idles() > idles, self.deadline)
        self.traced = len(self.trace())
        self.drag_amp(range(-5, -31, -5))
        subprocess.run([self.close, TITLE], check=True)
        # The host reads its own events again only when the drag, which runs
        # inside its idle call, is over.
        self.drag_amp(range(-35, -61, -5), press=False)
        self.xdotool("mouseup", "1")
        self.wait_end()

    def measure_idle_rate(self):
        start_idles, start = self.idles(), time.monotonic()
        time.sleep(2.0)  # a measurement over a span of time, not a wait for a state
        rate = (self.idles() - start_idles) / (time.monotonic() - start)
        print(f"jalv.{self.frontend} idled the editor {rate:.1f} times a second")

    def check_output(self):
        text = read(self.err) + read(self.out)
        alarms = [line for line in text.splitlines()
                  if any(alarm in line for alarm in ALARMS) and not TRACE.search(line)]
        if alarms:
            raise Failure("jalv reported:\n  " + "\n  ".join(alarms[:20]))

    def run(self):
        self.start_jack()
        self.start_jalv()
        # The notes last: the voices they leave sounding show on the panel.
        steps = [self.step_open, self.measure_idle_rate, self.step_program, self.step_page,
                 self.step_drag, self.step_drag_out, self.step_notes, self.step_close_in_drag]
        for step in steps:
            step()
            print(f"{step.__name__}: done")
        self.check_output()

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        # Up again for the next test, whatever happened here.
        subprocess.run(["xdotool", "mouseup", "1"], stderr=subprocess.DEVNULL)


def main():
    if len(sys.argv) != 9:
        print(__doc__, file=sys.stderr)
        return 2
    frontend, mode, bundles, host, probe, close, start, work = sys.argv[1:]
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
    os.environ["DISPLAY"] = subprocess.run([os.path.join(root, "scripts", "ensure-display")],
                                           check=True, capture_output=True,
                                           text=True).stdout.strip()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    session = Session(frontend, mode, bundles, host, probe, close, start, work)
    try:
        session.run()
    except (Failure, subprocess.CalledProcessError, png_compare.PngError) as error:
        print(f"jalv_session: {frontend}: {error}", file=sys.stderr)
        for path in (session.err, session.out):
            tail = read(path).splitlines()[-15:]
            if tail:
                print(f"--- {path} (last lines)\n" + "\n".join(tail), file=sys.stderr)
        return 1
    finally:
        session.stop()
    print(f"jalv_session: {frontend}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
