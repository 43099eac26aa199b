"""An RFC 3161 time-stamping authority for the release tests, on 127.0.0.1 only: each request is
answered by `openssl ts -reply` with the certificate and key given, or, with --silent, never
answered. It writes the port it listens on to PORT_FILE and stops by itself after SECONDS.

Usage: timestamp_responder.py CERT KEY PORT_FILE SECONDS [--silent]
"""

import http.server
import pathlib
import subprocess
import sys
import tempfile
import time

CONFIG = """[tsa]
default_tsa = responder
[responder]
serial = {folder}/serial
signer_cert = {cert}
signer_key = {key}
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
ess_cert_id_alg = sha256
"""


def main():
    cert, key, port_file, seconds = sys.argv[1:5]
    silent = sys.argv[5:] == ["--silent"]
    deadline = time.monotonic() + float(seconds)
    with tempfile.TemporaryDirectory() as work:
        serve(cert, key, port_file, deadline, silent, pathlib.Path(work))


def serve(cert, key, port_file, deadline, silent, folder):
    (folder / "serial").write_text("01\n")
    config = folder / "tsa.cnf"
    config.write_text(CONFIG.format(folder=folder, cert=cert, key=key))

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            if silent:
                time.sleep(max(0.0, deadline - time.monotonic()))
                return
            (folder / "query.tsq").write_bytes(query)
            subprocess.run(["openssl", "ts", "-reply", "-config", str(config), "-queryfile",
                            str(folder / "query.tsq"), "-out", str(folder / "reply.tsr")],
                           check=True, capture_output=True)
            reply = (folder / "reply.tsr").read_bytes()
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *args):
            pass

    with http.server.HTTPServer(("127.0.0.1", 0), Handler) as server:
        # Written whole, then renamed, so that the test never reads half a number.
        part = pathlib.Path(port_file + ".part")
        part.write_text(str(server.server_address[1]))
        part.rename(port_file)
        while (left := deadline - time.monotonic()) > 0:
            server.timeout = left
            server.handle_request()


if __name__ == "__main__":
    main()
