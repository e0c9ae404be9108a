// A small client of the browser's DevTools protocol: starts Chromium headless with a
// fresh profile and talks to it over its WebSocket (WebSocketClient, no package needed).
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { WebSocketClient } = require('./WebSocketClient');

class Cdp {
  constructor(child, socket, profile) {
    this.child = child;
    this.socket = socket;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    socket.onMessage = (text) => this.receive(JSON.parse(text));
  }

  static async launch(chromium) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tidewell-chromium-'));
    const args = [
      '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-default-browser-check', `--user-data-dir=${profile}`,
      '--remote-debugging-port=0', 'about:blank',
    ];
    // Chromium's sandbox cannot start as root; as any other user it stays on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    // Its own process group, so that its helpers go with it.
    const child = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    const url = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error(`${chromium} did not start in 30 s:\n${text}`)), 30000);
      child.once('error', (e) => { clearTimeout(timer); reject(new Error(`cannot start ${chromium}: ${e.message}`)); });
      child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`${chromium} exited (${code}):\n${text}`)); });
      child.stderr.on('data', (d) => {
        text += d;
        const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (found) { clearTimeout(timer); resolve(found[1]); }
      });
    });
    const socket = await WebSocketClient.connect(url);
    return new Cdp(child, socket, profile);
  }

  receive(message) {
    if (message.id !== undefined) {
      const w = this.waiting.get(message.id);
      if (!w) return;
      this.waiting.delete(message.id);
      if (message.error) w.reject(new Error(`${w.method}: ${message.error.message}`));
      else w.resolve(message.result);
      return;
    }
    for (const l of this.listeners) if (l.method === message.method && l.session === message.sessionId) l.handler(message.params);
  }

  send(method, params = {}, session = undefined) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params, sessionId: session }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }

  on(method, session, handler) { this.listeners.push({ method, session, handler }); }

  // A new tab, attached: returns its session id.
  async openPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return sessionId;
  }

  async close() {
    try { await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]); } catch (e) { /* gone */ }
    this.socket.close();
    const exited = new Promise((r) => (this.child.exitCode !== null ? r() : this.child.once('exit', r)));
    await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    try { process.kill(-this.child.pid, 'SIGKILL'); } catch (e) { /* the group is gone already */ }
    await exited;
    try {
      fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (e) {
      console.warn(`could not remove the browser profile ${this.profile}: ${e.message}`);
    }
  }
}

module.exports = { Cdp };
