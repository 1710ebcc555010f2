#!/usr/bin/env bash
# A scratch PostgreSQL cluster for the server's tests:
#   pg_cluster.sh start DIR   initdb, start on a free loopback port, write DIR/url
#   pg_cluster.sh stop DIR    stop it and remove it and DIR
# The cluster itself lives in a folder of its own under the system's temporary folder, owned by the
# user it runs as (DIR/cluster names it), so that it starts wherever DIR is, even in a folder its user
# may not enter. PostgreSQL refuses to run as root: as root, the cluster belongs to the system user
# orbalune-pg (made here when missing). Password authentication, loopback only, a new random
# password each time.
set -euo pipefail
action=$1
dir=$(realpath -m "$2")
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bin" ]; then
  echo "pg_cluster: PostgreSQL's server is not installed (Debian package: postgresql)" >&2
  exit 1
fi

run=()
if [ "$(id -u)" -eq 0 ]; then
  user=orbalune-pg
  if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
  fi
  run=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --)
fi

# Stops the cluster DIR names (if any) and removes it and DIR.
remove() {
  local cluster
  cluster=$(cat "$dir/cluster" 2>/dev/null || true)
  case "$cluster" in
    */orbalune-pg.*)
      if [ -f "$cluster/data/postmaster.pid" ]; then "${run[@]}" "$bin/pg_ctl" -D "$cluster/data" -m "$1" -w stop >/dev/null 2>&1 || true; fi
      rm -rf "$cluster"
      ;;
  esac
  rm -rf "$dir"
}

case "$action" in
start)
  remove immediate
  mkdir -p "$dir"
  chmod 700 "$dir"
  # Root's own TMPDIR may be out of the cluster user's reach; /tmp is everyone's.
  tmp=/tmp
  [ ${#run[@]} -ne 0 ] || tmp=${TMPDIR:-/tmp}
  cluster=$(mktemp -d "$tmp/orbalune-pg.XXXXXXXX")
  printf '%s\n' "$cluster" >"$dir/cluster"
  [ ${#run[@]} -eq 0 ] || chown "$user" "$cluster"
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  (umask 077 && printf '%s\n' "$password" >"$cluster/pwfile")
  [ ${#run[@]} -eq 0 ] || chown "$user" "$cluster/pwfile"
  "${run[@]}" "$bin/initdb" -D "$cluster/data" -U orbalune --pwfile="$cluster/pwfile" --auth=scram-sha-256 -E UTF8 \
    --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  rm -f "$cluster/pwfile"
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
    # Taken when something answers there.
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
    if "${run[@]}" "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$cluster -c fsync=on -c max_connections=200" \
        start >/dev/null; then
      printf 'postgresql://orbalune:%s@127.0.0.1:%s/postgres\n' "$password" "$port" >"$dir/url.tmp"
      mv "$dir/url.tmp" "$dir/url"
      chmod 600 "$dir/url"
      echo "pg_cluster: PostgreSQL on 127.0.0.1:$port ($cluster)"
      exit 0
    fi
  done
  cat "$cluster/server.log" >&2 || true
  echo "pg_cluster: PostgreSQL did not start" >&2
  exit 1
  ;;
stop)
  remove fast
  ;;
*)
  echo "usage: pg_cluster.sh start|stop DIR" >&2
  exit 2
  ;;
esac
