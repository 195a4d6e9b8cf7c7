"""Serves the folder DIR over HTTP on 127.0.0.1, for the APT repository tests,
and writes the port it listens on to PORT_FILE.
Usage: python3 http_server.py DIR PORT_FILE"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
with open(sys.argv[2], "w", encoding="ascii") as port:
    port.write(str(server.server_port))
server.serve_forever()
