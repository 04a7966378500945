"""What every test of the package shares: the package from this source tree,
the native library, and a run that fails when no test passed."""

import os

import pytest

from source_tree import REPO_DIR, environment_path
import tarnwick  # the package of this tree, put first by source_tree

# Where the native preset builds the library, for a run outside ctest.
NATIVE_LIBRARY = os.path.join(REPO_DIR, "build", "native", "textprep", "libTarnwick_helper.so")


@pytest.fixture(scope="session")
def library_path() -> str:
    return os.path.abspath(environment_path(tarnwick.LIBRARY_VARIABLE, NATIVE_LIBRARY))


@pytest.fixture(scope="session")
def library(library_path) -> tarnwick.Library:
    return tarnwick.Library(library_path)


_passed = []


def pytest_runtest_logreport(report):
    if report.when == "call" and report.passed:
        _passed.append(report.nodeid)


def pytest_sessionfinish(session, exitstatus):
    # A suite whose tests were all skipped or deselected proves nothing.
    if exitstatus == 0 and not _passed:
        session.exitstatus = pytest.ExitCode.NO_TESTS_COLLECTED
