#!/usr/bin/env bash
# The load test of the game-services server on the loopback address: CLIENTS simulated players
# (default 200) commit, read and report scores for SECONDS (default 60), against SQLite and then
# against a scratch PostgreSQL cluster; latencies per request kind, and a check that no save was
# lost or mixed up. Usage: scripts/services-load.sh [SECONDS] [CLIENTS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
clients=${2:-200}
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(( $(nproc) > 8 ? 8 : $(nproc) ))" --target orbalune_services_load orbalune-services >/dev/null
build=build/default
work=$build/load
rm -rf "$work" && mkdir -p "$work"
load=$build/tests/server/orbalune_services_load
server=$build/orbalune-services

status=0
echo "== SQLite"
"$load" --server "$server" --db "$work/services.db" --clients "$clients" --seconds "$seconds" --dir "$work/sqlite" || status=1

echo "== PostgreSQL"
pg=$work/pg
tests/server/pg_cluster.sh start "$pg" >/dev/null
trap 'tests/server/pg_cluster.sh stop "$pg"' EXIT
admin=$(cat "$pg/url")
# The password in the environment, never on the server's command line.
export ORBALUNE_DB_PASSWORD=$(sed -E 's|^postgresql://[^:]*:([^@]*)@.*|\1|' <<<"$admin")
url=$(sed -E 's|^(postgresql://[^:]*):[^@]*@|\1@|' <<<"$admin")
"$load" --server "$server" --db "$url" --clients "$clients" --seconds "$seconds" --dir "$work/postgres" || status=1
exit $status
