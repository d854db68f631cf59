"""Debian's nginx serving a folder on 127.0.0.1, as a static host does
(its own dates, ETags and 304s), run without root from a configuration
written into a folder of the test's: its pid, logs and temporary files
are there too. It runs in the foreground and is stopped by its PID. Its
access log lists each request as "METHOD PATH STATUS"."""
import os
import pwd
import shutil
import signal
import socket
import subprocess
import time

CONFIG = """\
daemon off;
master_process on;
worker_processes 1;
pid {folder}/nginx.pid;
error_log {folder}/error.log;
{user}
events {{ worker_connections 64; }}
http {{
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    log_format requests '$request_method $uri $status';
    access_log {folder}/access.log requests;
    client_body_temp_path {folder}/temp/body;
    proxy_temp_path {folder}/temp/proxy;
    fastcgi_temp_path {folder}/temp/fastcgi;
    uwsgi_temp_path {folder}/temp/uwsgi;
    scgi_temp_path {folder}/temp/scgi;
    server {{
        listen 127.0.0.1:{port};
        root {root};
    }}
}}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Nginx:
    def __init__(self, root, folder, port=None):
        """Serves root; on port when given (a host started again at the
        same address, the same origin to a browser), else on a free one."""
        self.folder = folder
        os.makedirs(os.path.join(folder, "temp"), exist_ok=True)
        binary = os.environ.get("NGINX") or shutil.which("nginx", path=os.environ.get("PATH", "") + ":/usr/sbin")
        # Started as root, nginx would run its workers as nobody, who may
        # not read the test's folders: they run as the test does.
        user = f"user {pwd.getpwuid(os.geteuid()).pw_name};" if os.geteuid() == 0 else ""
        # A free port may be taken before nginx binds it: try another.
        for _ in range(1 if port else 5):
            self.port = port or free_port()
            config = os.path.join(folder, "nginx.conf")
            with open(config, "w", encoding="utf-8") as f:
                f.write(CONFIG.format(folder=folder, root=os.path.abspath(root), port=self.port, user=user))
            with open(os.path.join(folder, "output.log"), "ab") as output:
                self.process = subprocess.Popen([binary, "-p", folder, "-c", config, "-e", f"{folder}/error.log"],
                                                stdout=output, stderr=subprocess.STDOUT)
            if self._answers():
                self.url = f"http://127.0.0.1:{self.port}/"
                return
            self.stop()
        raise RuntimeError(f"nginx did not start; see {folder}/error.log")

    def _answers(self):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.process.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return True
            except OSError:
                time.sleep(0.05)
        return False

    def requests(self):
        """Every request so far, as (method, path, status)."""
        try:
            with open(os.path.join(self.folder, "access.log"), encoding="utf-8") as f:
                return [tuple(line.split()) for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def stop(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGQUIT)  # finish what is being sent, then exit
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait()
