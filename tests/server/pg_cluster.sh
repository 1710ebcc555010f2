#!/usr/bin/env bash
# A scratch PostgreSQL cluster for the server's tests, under the build folder:
#   pg_cluster.sh start DIR   initdb, start on a free loopback port, write DIR/url
#   pg_cluster.sh stop DIR    stop it and remove DIR
# PostgreSQL refuses to run as root: as root, the cluster belongs to the system user orbalune-pg
# (made here when missing). Password authentication, loopback only, a new random password each time.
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

case "$action" in
start)
  if [ -f "$dir/data/postmaster.pid" ]; then "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true; fi
  rm -rf "$dir"
  mkdir -p "$dir"
  chmod 700 "$dir"
  [ ${#run[@]} -eq 0 ] || chown "$user" "$dir"
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  printf '%s\n' "$password" >"$dir/pwfile"
  [ ${#run[@]} -eq 0 ] || chown "$user" "$dir/pwfile"
  "${run[@]}" "$bin/initdb" -D "$dir/data" -U orbalune --pwfile="$dir/pwfile" --auth=scram-sha-256 -E UTF8 \
    --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  rm -f "$dir/pwfile"
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
    # Taken when something answers there.
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
    if "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c fsync=on -c max_connections=200" \
        start >/dev/null; then
      printf 'postgresql://orbalune:%s@127.0.0.1:%s/postgres\n' "$password" "$port" >"$dir/url.tmp"
      mv "$dir/url.tmp" "$dir/url"
      chmod 600 "$dir/url"
      echo "pg_cluster: PostgreSQL on 127.0.0.1:$port ($dir)"
      exit 0
    fi
  done
  cat "$dir/server.log" >&2 || true
  echo "pg_cluster: PostgreSQL did not start" >&2
  exit 1
  ;;
stop)
  if [ -d "$dir/data" ]; then "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true; fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: pg_cluster.sh start|stop DIR" >&2
  exit 2
  ;;
esac
