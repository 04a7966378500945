"""Runs pytest, and once more for the tests that failed, if any did: the
32-bit host under the emulator dies or stalls now and then for reasons
outside the host (tests/emulator/README.md). The run fails only when a test
fails twice; every repetition is reported, naming the tests.

    run_repeating_failures.py <junit xml> <tests folder> [pytest arguments...]

The first run's report is kept beside the second's as <name>_first.xml."""

import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as tree


def failed_node_ids(report: str, root: str):
    """The node IDs of the failed tests of a JUnit report; the class name of
    a test is its module's path under `root`, dotted."""
    failed = []
    for case in tree.parse(report).iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            module = case.get("classname").replace(".", os.sep) + ".py"
            failed.append(os.path.join(root, module) + "::" + case.get("name"))
    return failed


def run(report: str, selection, arguments) -> int:
    return subprocess.call([sys.executable, "-m", "pytest", f"--junitxml={report}"] +
                           arguments + selection)


def main(argv):
    report, folder, arguments = argv[0], argv[1], argv[2:]
    status = run(report, [folder], arguments)
    if status == 0 or not os.path.exists(report):
        return status
    # The package's root, where pytest's class names start.
    root = os.path.dirname(os.path.dirname(os.path.abspath(folder)))
    failed = failed_node_ids(report, root)
    if not failed:
        return status
    print("run_repeating_failures: failed in the first run, repeated once: " + " ".join(failed),
          file=sys.stderr)
    shutil.copy(report, os.path.splitext(report)[0] + "_first.xml")
    # A selection by keyword would hide the named tests; they are named here.
    arguments = [argument for i, argument in enumerate(arguments)
                 if argument != "-k" and (i == 0 or arguments[i - 1] != "-k")]
    return run(report, failed, arguments)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
