#!/usr/bin/env bash
# The load test of the game-services server on the loopback address: CLIENTS simulated players
# (default 200) commit, read and report scores for SECONDS (default 60) while IDLE connections
# (default 10000) send nothing and SLOW ones (default 1000) send headers a byte a second; then bodies
# over the limit (a 1 GB length, endless chunks, gzip). Against SQLite and then a scratch PostgreSQL
# cluster; latencies per request kind, connections held, slow ones dropped, the server's memory,
# and a check that no save was lost or mixed up.
# Usage: scripts/services-load.sh [SECONDS] [CLIENTS] [IDLE] [SLOW]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
clients=${2:-200}
idle=${3:-10000}
slow=${4:-1000}
# Every held connection is a descriptor on both ends (the server raises its own limit too).
ulimit -n "$(ulimit -Hn)"
need=$((idle + slow + clients + 1024))
if [ "$(ulimit -n)" != unlimited ] && [ "$(ulimit -n)" -lt "$need" ]; then
  echo "services-load: $need descriptors needed, the hard limit is $(ulimit -Hn); give fewer connections" >&2
  exit 2
fi
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(( $(nproc) > 8 ? 8 : $(nproc) ))" --target orbalune_services_load orbalune-services >/dev/null
build=build/default
work=$build/load
rm -rf "$work" && mkdir -p "$work"
load=$build/tests/server/orbalune_services_load
server=$build/orbalune-services
args=(--clients "$clients" --seconds "$seconds" --idle "$idle" --slow "$slow" --oversized)

status=0
echo "== SQLite"
"$load" --server "$server" --db "$work/services.db" "${args[@]}" --dir "$work/sqlite" || status=1

echo "== PostgreSQL"
pg=$work/pg
tests/server/pg_cluster.sh start "$pg" >/dev/null
trap 'tests/server/pg_cluster.sh stop "$pg"' EXIT
admin=$(cat "$pg/url")
# The password in the environment, never on the server's command line.
export ORBALUNE_DB_PASSWORD=$(sed -E 's|^postgresql://[^:]*:([^@]*)@.*|\1|' <<<"$admin")
url=$(sed -E 's|^(postgresql://[^:]*):[^@]*@|\1@|' <<<"$admin")
"$load" --server "$server" --db "$url" "${args[@]}" --dir "$work/postgres" || status=1
exit $status
