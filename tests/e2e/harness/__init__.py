"""What the end-to-end tests and the benchmarks share: the X session they
run in (xsession) and how they measure a process (measuring). Their runners
put tests/e2e on PYTHONPATH: ctest for the tests, scripts/benchmark-*.sh for
the benchmarks."""
