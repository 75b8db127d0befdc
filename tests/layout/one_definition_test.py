#!/usr/bin/env python3
"""One definition of each type a namespace declares in a header: two headers
that define a struct, class or enum of the same name in the same namespace
make two types of one name, which the linker does not see and the program
then reads with the wrong layout (a fault of this kind was found only by
AddressSanitizer). Types of unnamed namespaces in .cpp files are their own.

Usage: one_definition_test.py SOURCE_DIRECTORY (the tree's src/)
"""

import os
import re
import sys

NAMESPACE = re.compile(r"^namespace ([\w:]+) \{")
TYPE = re.compile(r"^(?:struct|class|enum class|enum) (\w+)\b(?!;)")


def main(source):
    where = {}
    failures = []
    headers = 0
    for directory, _, names in os.walk(source):
        for name in names:
            if not name.endswith(".hpp"):
                continue
            headers += 1
            path = os.path.relpath(os.path.join(directory, name), source)
            namespace = ""
            with open(os.path.join(directory, name), encoding="utf-8") as text:
                for line in text:
                    opened = NAMESPACE.match(line)
                    if opened:
                        namespace = opened.group(1)
                        continue
                    defined = TYPE.match(line)
                    if defined and not line.rstrip().endswith(";"):
                        key = (namespace, defined.group(1))
                        if key in where and where[key] != path:
                            failures.append(f"{namespace}::{defined.group(1)} in {where[key]} and {path}")
                        where.setdefault(key, path)
    if headers < 50:
        failures.append(f"only {headers} headers read under {source}: wrong directory?")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
