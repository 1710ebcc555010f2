#!/usr/bin/env bash
# Two orbalune-services instances behind haproxy (server/haproxy.cfg) on one PostgreSQL database, on
# the loopback address: both started at the same instant on the empty database, CLIENTS players
# (default 200) through haproxy for SECONDS (default 60), one instance killed with SIGKILL halfway.
# Passes when no acknowledged save is lost or mixed up, every player is answered again within 2 s of
# the kill, and, with both instances up again, the sign-in limit holds as one limit across them.
#   scripts/services-haproxy.sh [SECONDS] [CLIENTS]        (by hand: the full run is 60 s, 200 players)
#   scripts/services-haproxy.sh SECONDS CLIENTS BUILD_DIR  (ctest's short run: that build, no rebuild)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
clients=${2:-200}
command -v haproxy >/dev/null || { echo "services-haproxy: haproxy is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
if [ -n "${3:-}" ]; then
  build=$3
else
  ./scripts/setup.sh >/dev/null
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(( $(nproc) > 8 ? 8 : $(nproc) ))" --target orbalune_services_load orbalune-services >/dev/null
  build=build/default
fi
server=$build/orbalune-services
load=$build/tests/server/orbalune_services_load
work=$build/haproxy-$seconds-$clients
rm -rf "$work" && mkdir -p "$work"

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  tests/server/pg_cluster.sh stop "$work/pg"
}
trap cleanup EXIT
tests/server/pg_cluster.sh start "$work/pg" >/dev/null
admin=$(cat "$work/pg/url")
# The address without its password: the password goes in the environment, never on a command line.
export ORBALUNE_DB_PASSWORD=$(sed -E 's|^postgresql://[^:]*:([^@]*)@.*|\1|' <<<"$admin")
db=$(sed -E 's|^(postgresql://[^:]*):[^@]*@|\1@|' <<<"$admin")

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
front=$(free_port) one=$(free_port) two=$(free_port)
sed -e "s/127.0.0.1:8090/127.0.0.1:$front/; s/127.0.0.1:8091/127.0.0.1:$one/; s/127.0.0.1:8092/127.0.0.1:$two/" \
  server/haproxy.cfg >"$work/haproxy.cfg"
"$server" --help | grep -q -- --max-connections-per-address && per_address=(--max-connections-per-address 100000) || per_address=()

# start PORT NAME RATE-ARGS...: one instance in the background.
start() {
  local port=$1 name=$2; shift 2
  "$server" --listen "127.0.0.1:$port" --db "$db" --threads 256 "${per_address[@]}" "$@" \
    >"$work/$name.log" 2>&1 &
  pids+=($!)
  eval "pid_$name=$!"
}
wait_up() {
  for _ in $(seq 200); do
    curl -fsS "http://127.0.0.1:$1/v1/health" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "services-haproxy: nothing answers on port $1" >&2; return 1
}

echo "== two instances started at once on an empty database"
start "$one" one --rate-address 0 --rate-account 0 --rate-signin 0
start "$two" two --rate-address 0 --rate-account 0 --rate-signin 0
wait_up "$one" && wait_up "$two"
grep -h "schema" "$work/one.log" "$work/two.log"
# A server without /readyz yet: the health check asks /v1/health instead.
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$one/readyz")" = 200 ] ||
  sed -i 's|GET /readyz|GET /v1/health|' "$work/haproxy.cfg"
haproxy -f "$work/haproxy.cfg" -db >"$work/haproxy.log" 2>&1 &
pids+=($!)
wait_up "$front"

echo "== $clients players for $seconds s through haproxy; instance one killed (SIGKILL) at $((seconds / 2)) s"
( sleep "$((seconds / 2))"; kill -9 "$pid_one"; echo "   killed instance one at $(date +%T.%N | cut -c1-12)" ) &
status=0
"$load" --port "$front" --clients "$clients" --seconds "$seconds" --failover | tee "$work/load.txt" || status=1

echo "== the sign-in limit through haproxy, both instances up (rate 1/s, burst 20 each)"
for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
wait 2>/dev/null || true
pids=()
start "$one" one --rate-signin 1
start "$two" two --rate-signin 1
wait_up "$one" && wait_up "$two"
haproxy -f "$work/haproxy.cfg" -db >>"$work/haproxy.log" 2>&1 &
pids+=($!)
wait_up "$front"
curl -fsS -o /dev/null -X POST -H 'Content-Type: application/json' -d '{"name":"limited","password":"limit test password"}' \
  "http://127.0.0.1:$front/v1/accounts"
allowed=0
for i in $(seq 40); do
  code=$(curl -s -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: application/json' \
    -d "{\"name\":\"limited\",\"password\":\"guess $i\"}" "http://127.0.0.1:$front/v1/sessions")
  [ "$code" = 429 ] || allowed=$((allowed + 1))
done
echo "   sign-in attempts answered (not 429): $allowed of 40 (one limit: about 20 and what refills meanwhile; a limit per instance: 40)"
[ "$allowed" -le 30 ] || { echo "services-haproxy: the instances enforce the limit each on its own" >&2; status=1; }
exit $status
