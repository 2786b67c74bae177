"""The networkx side of bench/graph_build_bench: builds the graph of the shared peer script (given as
the first argument) and times, for each N, its build, setting a value on every node and edge, and
reading every value back, each the median of three runs in processor time, printed as lines "<what> <N> <ms>".

    graph_build_peer.py PEER.py times N...    the figures above
    graph_build_peer.py PEER.py build N       one build, then "peak <bytes> cpu <seconds>": the
                                              process's peak resident set (VmHWM) and the
                                              processor time of the build
"""
import importlib.util, sys, time


def load(path):
    spec = importlib.util.spec_from_file_location('graph_build_networkx', path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def set_labels(g):
    for n in g.nodes:
        g.nodes[n]['label'] = 'x'
    for a, b in g.edges:
        g.edges[a, b]['label'] = 'x'


def read_labels(g):
    count = 0
    for n in g.nodes:
        count += len(g.nodes[n]['label'])
    for a, b in g.edges:
        count += len(g.edges[a, b]['label'])
    return count


def median_ms(run):
    ts = []
    for _ in range(3):
        t = time.process_time(); made = run(); ts.append(time.process_time() - t)
        del made  # tearing a built graph down is not timed, as on the ZGraph side
    ts.sort()
    return ts[1] * 1000


if __name__ == '__main__':
    peer, mode, sizes = load(sys.argv[1]), sys.argv[2], [int(a) for a in sys.argv[3:]]
    if mode == 'build':
        t = time.process_time(); g = peer.build(sizes[0]); t = time.process_time() - t
        with open('/proc/self/status') as status:
            kb = next(int(line.split()[1]) for line in status if line.startswith('VmHWM:'))
        print('peak', kb * 1024, 'cpu', '%.6f' % t)
        sys.exit(0)
    for n in sizes:
        print('build', n, '%.3f' % median_ms(lambda: peer.build(n)), flush=True)
        g = peer.build(n)
        print('set', n, '%.3f' % median_ms(lambda: set_labels(g)), flush=True)
        print('read', n, '%.3f' % median_ms(lambda: read_labels(g)), flush=True)
