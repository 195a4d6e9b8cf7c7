"""An RFC 3161 timestamp authority on 127.0.0.1 for the signing tests: each
POSTed request is answered by `openssl ts -reply` with the test's throwaway
TSA key. Writes the port it listens on to PORT_FILE.
Usage: python3 timestamp_authority.py PORT_FILE OPENSSL_TS_CONFIG"""
import http.server
import subprocess
import sys
import tempfile


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        with tempfile.NamedTemporaryFile() as request:
            request.write(query)
            request.flush()
            reply = subprocess.run(
                ["openssl", "ts", "-reply", "-config", sys.argv[2], "-queryfile", request.name,
                 "-out", "/dev/stdout"], capture_output=True, check=True).stdout
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *arguments):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(sys.argv[1], "w", encoding="ascii") as port:
    port.write(str(server.server_port))
server.serve_forever()
