"""The checks of a test that goes on past a failure, to report them all:
each failure is printed as it is found and kept in `failures`, which the
test's end counts."""

failures = []


def check(what, actual, expected):
    """Whether actual is what was expected; a failure says what was seen."""
    if actual != expected:
        failures.append(f"{what}: {actual!r}, expected {expected!r}")
        print("FAIL:", failures[-1], flush=True)
        return False
    return True
