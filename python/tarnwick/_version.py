"""The version of Tarnwick: of this package, the library, the host and the tool.

This is the one place it is set. The package's build (pyproject.toml) and
CMake read it from here, and the build passes it on to the library's version
function and header, the version resources and the package configuration.
"""

__version__ = "0.1.0"
