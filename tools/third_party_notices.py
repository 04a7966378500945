"""Writes the third-party notice of the shipped Windows files: the components
whose code or data was compiled or linked into each of them, the files of
each that went in, and the copyright and licence terms of the Debian packages
that provided them.

How it works. The link map ld wrote of each shipped file (link_maps/ in its
build folder, see cmake/shipped_binaries.cmake) names the object files the
link loaded and the archives it took members from; those outside the
project's source and build folders are third-party. For the project's own
objects (loaded, or members of the project's archives), ninja's dependency
log names the headers they included; those outside the project count too,
since a header-only library shows nowhere else. Where a source of theirs was
generated, ninja's build graph names the inputs of the step that wrote it:
those outside the project are data compiled in (the tables of English
pronunciations are made from the CMU dictionary's files). dpkg names the
package that installed each of these files. The notice lists them by shipped
file and component (Debian source package), then reproduces the copyright
file of every package involved, then every licence text under
/usr/share/common-licenses those files refer to, which a Windows user lacks.
A file that no package owns, or a build folder without the dependency log
of an object, stops it: nothing compiled in goes unaccounted for. It costs
a few ninja and dpkg queries per shipped file.

usage: third_party_notices.py SOURCE_DIR OUTPUT FILE=BUILD_DIR...
FILE is a shipped file's name (Tarnwick_helper.dll), BUILD_DIR the build
folder that linked it.
"""

import collections
import os
import re
import subprocess
import sys

# An archive member the link used, at the start of a line of the map's first
# section: /usr/lib/.../libstdc++.a(eh_alloc.o)
_MEMBER = re.compile(r"^(\S+\.a)\(([^()]+)\)")
# A file the link loaded (not "LOAD dll stuff" or "LOAD linker stubs").
_LOAD = re.compile(r"^LOAD (\S+)$")
# ninja -t deps: "OUTPUT: #deps N, deps mtime M (VALID)" or "OUTPUT: deps not found".
_DEPS_HEADER = re.compile(r"^(\S.*): (#deps \d+.*|deps not found)$")
_LICENCE_REFERENCE = re.compile(r"/usr/share/common-licenses/([A-Za-z0-9.+_-]*[A-Za-z0-9+])")
_RULE = "=" * 78


class NoticeError(Exception):
    """A fault that leaves the notice incomplete."""


class BuildFolder:
    """One build folder and the files of this machine that went into the
    shipped files it linked."""

    def __init__(self, folder, source):
        self.folder = os.path.realpath(folder)
        self.project = (os.path.realpath(source), self.folder)

    def is_project_file(self, path):
        return any(path == root or path.startswith(root + os.sep) for root in self.project)

    def resolve(self, path):
        return os.path.realpath(os.path.join(self.folder, path))

    def ninja(self, *arguments):
        result = subprocess.run(["ninja", "-C", self.folder, "-t", *arguments],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise NoticeError(f"{self.folder}: ninja -t {arguments[0]}: {result.stderr.strip()}")
        return result.stdout

    def explicit_inputs(self, paths):
        """The explicit inputs of the build steps that make PATHS (not the
        implicit or order-only ones), as paths of this machine."""
        inputs, reading = [], False
        relative = [os.path.relpath(path, self.folder) for path in paths]
        for line in self.ninja("query", *relative).splitlines():
            if line.startswith("  input:"):
                reading = True
            elif not line.startswith("    "):
                reading = False
            elif reading and not line.lstrip().startswith("|"):
                inputs.append(self.resolve(line.strip()))
        return inputs

    def archive_objects(self, archive, members):
        """The project's objects that ninja put into ARCHIVE under the names
        MEMBERS (an archive member is named by its object's file name)."""
        inputs = self.explicit_inputs([archive])
        found = [path for path in inputs if os.path.basename(path) in members]
        missing = set(members) - {os.path.basename(path) for path in found}
        if missing:
            raise NoticeError(f"{archive}: ninja names no object for the members "
                              f"{', '.join(sorted(missing))}")
        return found

    def included_headers(self, objects):
        """The files outside the project that the compiles of OBJECTS read."""
        headers, current = set(), None
        if not objects:  # ninja -t deps without outputs would list every one
            return headers
        for line in self.ninja("deps", *[os.path.relpath(o, self.folder) for o in objects]
                               ).splitlines():
            header = _DEPS_HEADER.match(line)
            if header:
                current = header.group(1)
                if header.group(2) == "deps not found":
                    raise NoticeError(f"{self.folder}: ninja keeps no dependencies of {current}; "
                                      "build it again")
            elif line.strip() and current is not None:
                path = self.resolve(line.strip())
                if not self.is_project_file(path):
                    headers.add(path)
        return headers

    def generated_from(self, objects):
        """The files outside the project that the sources of OBJECTS were
        made from, through any number of build steps in the build folder."""
        found, seen, pending = set(), set(), list(objects)
        while pending:
            made = []
            for path in self.explicit_inputs(pending):
                if path in seen:
                    continue
                seen.add(path)
                if not self.is_project_file(path):
                    found.add(path)
                elif path.startswith(self.folder + os.sep):
                    made.append(path)
            pending = made
        return found

    def third_party_files(self, shipped_file):
        """(library files, headers, data files): the files outside the
        project that went into SHIPPED_FILE, as paths of this machine."""
        map_path = os.path.join(self.folder, "link_maps", shipped_file + ".map")
        try:
            with open(map_path, encoding="utf-8", errors="replace") as map_file:
                text = map_file.read()
        except OSError as error:
            raise NoticeError(f"{map_path}: {error.strerror}") from None
        members_part, found, rest = text.partition("\nDiscarded input sections")
        if not found:
            raise NoticeError(f"{map_path}: not a link map of GNU ld")
        archives = collections.defaultdict(set)
        for line in members_part.splitlines():
            member = _MEMBER.match(line)
            if member:
                archives[self.resolve(member.group(1))].add(member.group(2))
        loaded = [self.resolve(load.group(1)) for load in map(_LOAD.match, rest.splitlines())
                  if load and not load.group(1).endswith(".a")]
        libraries = {path for path in list(archives) + loaded if not self.is_project_file(path)}
        # A compiled resource holds only the constants of the headers it read.
        own_objects = [path for path in loaded
                       if self.is_project_file(path) and not path.endswith(".res")]
        for archive, members in archives.items():
            if self.is_project_file(archive):
                own_objects += self.archive_objects(archive, members)
        data = self.generated_from(own_objects) if own_objects else set()
        return libraries, self.included_headers(own_objects), data


def package_owners(paths):
    """{path: Debian package} for every path, from dpkg's database."""
    result = subprocess.run(["dpkg-query", "-S", *sorted(paths)], capture_output=True,
                            text=True)
    owners = {}
    for line in result.stdout.splitlines():
        packages, separator, path = line.partition(": ")
        if separator and path in paths and not line.startswith("diversion by "):
            owners[path] = packages.split(", ")[0]
    unowned = sorted(set(paths) - set(owners))
    if unowned:
        raise NoticeError("no Debian package owns " + ", ".join(unowned) +
                          ": its licence cannot be named")
    return owners


def package_details(packages):
    """{package: (version, source package)} from dpkg's database."""
    result = subprocess.run(
        ["dpkg-query", "-W", "-f=${binary:Package}\\t${Version}\\t${source:Package}\\n",
         *sorted(packages)], capture_output=True, text=True)
    details = {}
    for line in result.stdout.splitlines():
        package, version, source = line.split("\t")
        details[package] = (version, source)
        details[package.split(":")[0]] = (version, source)
    missing = sorted(set(packages) - set(details))
    if missing:
        raise NoticeError("dpkg knows no installed package " + ", ".join(missing))
    return details


def read_text(path):
    try:
        with open(path, encoding="utf-8") as text_file:
            return text_file.read().rstrip("\n") + "\n"
    except OSError as error:
        raise NoticeError(f"{path}: {error.strerror}") from None


_INTRODUCTION = """\
Third-party components in the shipped files
{rule}

The shipped programs and library are linked statically: besides this
project's own code they hold code and data of the components below, as the
Debian packages of the machine that built them provided it. First, for each
file, the library files of each component that its link used, the data files
of each that its code was generated from (converted to tables) and the
number of that component's headers its own code included; then the
copyright and licence terms of each component, as its Debian packages state
them; last, the licence texts those terms refer to.
""".format(rule=_RULE)


def shipped_file_lines(shipped, component_of):
    """What each shipped file holds, by component."""
    lines = []
    for name, libraries, headers, data in shipped:
        lines += ["", name]
        for component in sorted({component_of[path] for path in libraries | headers | data}):
            lines.append(f"  {component}")
            lines += [f"    {path}" for path in sorted(libraries | data)
                      if component_of[path] == component]
            count = sum(component_of[path] == component for path in headers)
            if count:
                lines.append(f"    {count} header files")
    return lines


def component_lines(component, packages, details):
    """The component's packages and their copyright files, each text once
    (the packages of one source often share it). Also returns the names under
    /usr/share/common-licenses that the texts refer to."""
    lines = ["", "", _RULE, component, _RULE, "", "Debian packages:"]
    lines += [f"  {package} {details[package][0]}" for package in packages]
    texts = collections.OrderedDict()  # text: the files that hold it
    for package in packages:
        path = os.path.join("/usr/share/doc", package.split(":")[0], "copyright")
        texts.setdefault(read_text(path), []).append(path)
    references = set()
    for text, paths in texts.items():
        lines += ["", "Copyright file of these packages:" if len(paths) > 1 else
                  "Copyright file of this package:"]
        lines += [f"  {path}" for path in paths] + ["", text]
        references.update(_LICENCE_REFERENCE.findall(text))
    return lines, references


def licence_lines(names):
    """The texts of /usr/share/common-licenses that NAMES refer to, each file
    once (GPL is GPL-3 there)."""
    files = collections.OrderedDict()  # real file: the names that refer to it
    for name in sorted(names):
        path = os.path.join("/usr/share/common-licenses", name)
        if not os.path.isfile(path):
            raise NoticeError(f"a copyright file refers to {path}, which is missing")
        files.setdefault(os.path.realpath(path), []).append(path)
    lines = ["", "", _RULE, "Licence texts referred to above", _RULE]
    for real, paths in files.items():
        title = ", ".join(paths) + ("" if real in paths else f" (the file {real})")
        lines += ["", f"----- {title} -----", "", read_text(real)]
    return lines


def write_notice(output, shipped, owners, details):
    """SHIPPED: [(file, libraries, headers, data)], listed in that order."""
    component_of = {path: details[package][1] for path, package in owners.items()}
    components = collections.defaultdict(set)  # source package: its binary packages
    for package in owners.values():
        components[details[package][1]].add(package)
    lines = [_INTRODUCTION.rstrip("\n")] + shipped_file_lines(shipped, component_of)
    references = set()
    for component in sorted(components):
        more, referred = component_lines(component, sorted(components[component]), details)
        lines += more
        references |= referred
    lines += licence_lines(references)
    with open(output, "w", encoding="utf-8", newline="\n") as notice:
        notice.write("\n".join(lines).rstrip("\n") + "\n")


def main(argv):
    if len(argv) < 4 or not all("=" in argument for argument in argv[3:]):
        sys.exit("usage: third_party_notices.py SOURCE_DIR OUTPUT FILE=BUILD_DIR...")
    source, output = argv[1], argv[2]
    try:
        shipped = []
        for argument in argv[3:]:
            name, folder = argument.split("=", 1)
            shipped.append((name, *BuildFolder(folder, source).third_party_files(name)))
        owners = package_owners(set().union(*(files | headers | data
                                              for _, files, headers, data in shipped)))
        write_notice(output, shipped, owners, package_details(set(owners.values())))
    except NoticeError as error:
        sys.exit(f"third_party_notices.py: {error}")


if __name__ == "__main__":
    main(sys.argv)
