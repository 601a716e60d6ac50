"""What both benchmark scripts measure alike: a process's CPU time, and the
line's tick interval, which the bare windows are moved at."""

import os


def cpu_seconds(pid):
    """CPU time of every thread of the process, to the nanosecond."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that just ended
    return total / 1e9


def tick_interval(period_msecs, extent):
    """The line's tick: a fifth of a pixel's share of the period, in ms."""
    return max(1, round(period_msecs / extent / 5))
