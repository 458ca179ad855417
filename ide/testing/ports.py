"""Loopback ports for the tests' servers, kept from everyone else until the server
takes them: a port that is merely free when asked may be handed to another test's
connection or server before this one's server binds it, most often on a busy
machine."""
import socket


def reserve_port(port=0):
    """A loopback port (0: one the system chooses) that the system hands to no one
    for a minute, while a server that binds with SO_REUSEADDR, as mwmongoose does,
    still can; None when the port is in use or reserved. A connection to it is closed
    from the port's side first, so the port waits out that close, and neither a bind
    to port 0 nor an outgoing connection is given a port in that state."""
    with socket.socket() as listener, socket.socket() as client:
        try:
            listener.bind(("127.0.0.1", port))   # exclusive: no reservation is taken twice
        except OSError:
            return None
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)   # passed on to the waiting close
        listener.listen(1)
        client.connect(listener.getsockname())
        accepted, _ = listener.accept()
        accepted.close()
        return listener.getsockname()[1]
