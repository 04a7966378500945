"""Paths of this source tree and its build folders, shared by the tests, and
the package of this tree put first on the import path."""

import os
import sys

import pytest

PYTHON_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPO_DIR = os.path.dirname(PYTHON_DIR)
WIN64_BUILD = os.path.join(REPO_DIR, "build", "win64")
WINE_RUN = os.path.join(REPO_DIR, "tools", "wine-run.sh")
if sys.path[0] != PYTHON_DIR:
    sys.path.insert(0, PYTHON_DIR)


def environment_path(variable: str, default: str) -> str:
    """The file `variable` names, else `default`; a test that needs a missing
    one fails, naming it."""
    path = os.environ.get(variable) or default
    if not os.path.exists(path):
        pytest.fail(f"{path} is missing: build it (bash tools/test.sh builds every preset) or "
                    f"set {variable}", pytrace=False)
    return path
