// The page's bridge to the shell, defined before any page script runs. The shell puts the
// window's label and the gateway console's address, as JSON strings, in place of
// __YUT_WINDOW_LABEL__ and __YUT_CONSOLE_URL__.
(function (label, consoleUrl) {
  "use strict";
  if (window.__YUT_IPC__) {
    return;
  }
  let shell = null;
  // Calls made before the channel is ready, in order.
  const queue = [];
  const pending = new Map();
  // The listeners by id, and by event (each event's in the order they came): the shell sends this
  // page only the events that have listeners.
  const listeners = new Map();
  const heard = new Map();
  // Settles once the shell has the newest list of what this page listens to.
  let told = Promise.resolve();
  // The shell answers over the window's one channel, which outlives a reload: the answer to a
  // call of the page before would reach this one. Ids of this load alone keep them apart.
  const words = crypto.getRandomValues(new Uint32Array(2));
  const load = words[0].toString(36) + words[1].toString(36);
  let nextCall = 1;
  let nextListener = 1;

  function call(send) {
    if (shell) {
      send();
    } else {
      queue.push(send);
    }
  }

  function invoke(command, args) {
    return new Promise(function (resolve, reject) {
      const id = load + "." + nextCall++;
      pending.set(id, { resolve: resolve, reject: reject });
      call(function () {
        shell.invoke(id, command, JSON.stringify(args === undefined ? {} : args));
      });
    });
  }

  // Tells the shell every event this page has listeners for now. Calls travel in order, so a call
  // made after a listener is added finds the shell sending that listener's events.
  function tellHeard() {
    const names = JSON.stringify(Array.from(heard.keys()));
    told = new Promise(function (resolve) {
      call(function () {
        shell.listening(names, function () {
          resolve();
        });
      });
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
    const ofEvent = heard.get(name);
    if (!ofEvent) {
      return;
    }
    ofEvent.forEach(function (listener) {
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
  // [[name, target, [payload, ...]], ...], a group for each run of the same event to the same
  // windows, handed on one by one as if each had come alone.
  function onEvents(batch) {
    let groups;
    try {
      groups = JSON.parse(batch);
    } catch (error) {
      return;
    }
    if (!Array.isArray(groups)) {
      return;
    }
    groups.forEach(function (group) {
      if (Array.isArray(group) && group.length === 3 && Array.isArray(group[2])) {
        const name = String(group[0]);
        const target = String(group[1]);
        group[2].forEach(function (payload) {
          deliver(name, payload, target);
        });
      }
    });
  }

  // Resolves once the shell sends this page the event.
  function listen(event, target, handler) {
    const id = nextListener++;
    const name = String(event);
    const listener = { id: id, event: name, target: target || "any", handler: handler };
    listeners.set(id, listener);
    if (!heard.has(name)) {
      heard.set(name, new Map());
      tellHeard();
    }
    heard.get(name).set(id, listener);
    return told.then(function () {
      return id;
    });
  }

  function unlisten(id) {
    const listener = listeners.get(id);
    if (listener && listeners.delete(id)) {
      const ofEvent = heard.get(listener.event);
      ofEvent.delete(id);
      if (ofEvent.size === 0) {
        heard.delete(listener.event);
        tellHeard();
      }
    }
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
      queue.splice(0).forEach(function (send) {
        send();
      });
    });
  }

  Object.defineProperty(window, "__YUT_IPC__", {
    value: Object.freeze({
      label: label,
      consoleUrl: consoleUrl,
      invoke: invoke,
      listen: listen,
      unlisten: unlisten,
    }),
    writable: false,
    configurable: false,
  });
  connect();
})(__YUT_WINDOW_LABEL__, __YUT_CONSOLE_URL__);
