// The page's bridge to the shell, defined before any page script runs. The shell puts the
// window's label, as a JSON string, in place of __YUT_WINDOW_LABEL__.
(function (label) {
  "use strict";
  if (window.__YUT_IPC__) {
    return;
  }
  let shell = null;
  const queue = [];
  const pending = new Map();
  const listeners = new Map();
  // The shell answers over the window's one channel, which outlives a reload: the answer to a
  // call of the page before would reach this one. Ids of this load alone keep them apart.
  const words = crypto.getRandomValues(new Uint32Array(2));
  const load = words[0].toString(36) + words[1].toString(36);
  let nextCall = 1;
  let nextListener = 1;

  function send(id, command, args) {
    shell.invoke(id, command, JSON.stringify(args === undefined ? {} : args));
  }

  function invoke(command, args) {
    return new Promise(function (resolve, reject) {
      const id = load + "." + nextCall++;
      pending.set(id, { resolve: resolve, reject: reject });
      if (shell) {
        send(id, command, args);
      } else {
        queue.push([id, command, args]);
      }
    });
  }

  function onReply(id, ok, value) {
    const call = pending.get(id);
    if (!call) {
      return;
    }
    pending.delete(id);
    if (!ok) {
      call.reject(value);
      return;
    }
    let parsed;
    try {
      parsed = JSON.parse(value);
    } catch (error) {
      call.reject(String(error));
      return;
    }
    call.resolve(parsed);
  }

  // `target` "any": sent to every window; otherwise the label of the one window it was sent to,
  // which is this one. Each listener of the event hears the payload once, in the order sent.
  function deliver(name, value, target) {
    listeners.forEach(function (listener) {
      if (listener.event !== name) {
        return;
      }
      if (target !== "any" && listener.target !== "any" && listener.target !== label) {
        return;
      }
      try {
        listener.handler(value);
      } catch (error) {
        setTimeout(function () {
          throw error;
        });
      }
    });
  }

  function onEvent(name, payload, target) {
    let value;
    try {
      value = JSON.parse(payload);
    } catch (error) {
      return;
    }
    deliver(name, value, target);
  }

  // Events that gathered while the shell was busy (a fast stream's lines) come as one message:
  // [[name, payload, target], ...], handed on one by one as if each had come alone.
  function onEvents(batch) {
    let entries;
    try {
      entries = JSON.parse(batch);
    } catch (error) {
      return;
    }
    if (!Array.isArray(entries)) {
      return;
    }
    entries.forEach(function (entry) {
      if (Array.isArray(entry) && entry.length === 3) {
        deliver(String(entry[0]), entry[1], String(entry[2]));
      }
    });
  }

  function listen(event, target, handler) {
    const id = nextListener++;
    listeners.set(id, { id: id, event: String(event), target: target || "any", handler: handler });
    return Promise.resolve(id);
  }

  function unlisten(id) {
    listeners.delete(id);
    return Promise.resolve();
  }

  function connect() {
    if (typeof qt === "undefined" || !qt.webChannelTransport) {
      setTimeout(connect, 5);
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      shell = channel.objects.shell;
      shell.reply.connect(onReply);
      shell.event.connect(onEvent);
      shell.events.connect(onEvents);
      queue.splice(0).forEach(function (call) {
        send(call[0], call[1], call[2]);
      });
    });
  }

  Object.defineProperty(window, "__YUT_IPC__", {
    value: Object.freeze({ label: label, invoke: invoke, listen: listen, unlisten: unlisten }),
    writable: false,
    configurable: false,
  });
  connect();
})(__YUT_WINDOW_LABEL__);
