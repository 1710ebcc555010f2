#!/usr/bin/env bash
# orbalune-services against a PostgreSQL that fails under it, on the loopback address (run by hand):
#  1. frozen: every PostgreSQL process stopped with SIGSTOP; how long until the server answers, and how
#  2. restarted under an idle server: 16 requests at once right after; how many were not 200
#  3. instances started at once on an empty database, TRIES times: how many started
#   scripts/services-pg-faults.sh [TRIES]
set -euo pipefail
cd "$(dirname "$0")/.."
tries=${1:-10}
./scripts/setup.sh >/dev/null
cmake --preset default >/dev/null
cmake --build --preset default -j "$(( $(nproc) > 8 ? 8 : $(nproc) ))" --target orbalune-services >/dev/null
server=build/default/orbalune-services
work=build/default/pg-faults
rm -rf "$work" && mkdir -p "$work"
pids=()
cleanup() {
  [ -z "${frozen:-}" ] || kill -CONT $frozen 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  tests/server/pg_cluster.sh stop "$work/pg"
}
trap cleanup EXIT
tests/server/pg_cluster.sh start "$work/pg" >/dev/null
cluster=$(cat "$work/pg/cluster")
admin=$(cat "$work/pg/url")
export ORBALUNE_DB_PASSWORD=$(sed -E 's|^postgresql://[^:]*:([^@]*)@.*|\1|' <<<"$admin")
db=$(sed -E 's|^(postgresql://[^:]*):[^@]*@|\1@|' <<<"$admin")
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
url=http://127.0.0.1:$port
"$server" --listen "127.0.0.1:$port" --db "$db" --rate-signin 0 >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do curl -fsS "$url/v1/health" >/dev/null 2>&1 && break; sleep 0.05; done
token=$(curl -fsS -X POST -H 'Content-Type: application/json' -d '{"name":"frozen","password":"a good password"}' \
  "$url/v1/accounts" | python3 -c 'import json,sys; print(json.load(sys.stdin)["token"])')
me() { curl -s -o /dev/null -m 30 -w '%{http_code} %{time_total}\n' -H "Authorization: Bearer $token" "$url/v1/me"; }

echo "== 1. PostgreSQL frozen (SIGSTOP on every one of its processes)"
postmaster=$(head -1 "$cluster/data/postmaster.pid")
frozen="$postmaster $(pgrep -P "$postmaster" | tr '\n' ' ')"
kill -STOP $frozen
for i in 1 2 3; do echo "   request $i while frozen (status, seconds): $(me)"; done
kill -CONT $frozen
frozen=
echo "   after SIGCONT: $(me)"

echo "== 2. PostgreSQL restarted under the idle server, then 16 requests at once"
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
run=()
[ "$(id -u)" -ne 0 ] || run=(setpriv --reuid=orbalune-pg --regid="$(id -g orbalune-pg)" --clear-groups --)
"${run[@]}" "$bin/pg_ctl" -D "$cluster/data" -m fast -w restart >/dev/null
codes=$(for i in $(seq 16); do me & done; wait)
echo "   answers: $(awk '{print $1}' <<<"$codes" | sort | uniq -c | tr '\n' ' ')"

echo "== 3. two instances started at the same instant on an empty database, $tries times"
started=0
for t in $(seq "$tries"); do
  name=race_$t
  PGPASSWORD=$ORBALUNE_DB_PASSWORD psql -q "$db" -c "CREATE DATABASE $name" >/dev/null
  a=()
  for i in 1 2; do
    "$server" --listen 127.0.0.1:0 --db "${db%/postgres}/$name" --port-file "$work/port-$t-$i" >"$work/race-$t-$i.log" 2>&1 &
    a+=($!)
  done
  for _ in $(seq 200); do [ -f "$work/port-$t-1" ] && [ -f "$work/port-$t-2" ] && break; sleep 0.05; done
  for i in 1 2; do [ -f "$work/port-$t-$i" ] && started=$((started + 1)); done
  kill "${a[@]}" 2>/dev/null || true
  wait "${a[@]}" 2>/dev/null || true
done
echo "   instances that started: $started of $((2 * tries))"
