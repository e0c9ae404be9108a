// The page around the game's module: draws its frames into the canvas, feeds it the
// pointer, plays its sounds and keeps its settings in the browser's storage.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const testMode = params.has('test');
  const canvas = document.getElementById('game');
  // Drawn straight into the shown picture: the game draws a frame in one go, and
  // without a copy of the whole canvas per frame a small change costs half as much.
  const ctx = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const background = 'rgb(11,61,102)';
  const fontFamily = 'TidewellSans, "DejaVu Sans", sans-serif';
  // DejaVu Sans: ascent and line height per pixel of font size.
  const ascent = 0.928;
  const lineHeight = 1.164;

  function colour(r, g, b, a) {
    return `rgba(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)},${a})`;
  }

  // The SVG art, rasterised by the browser at the sizes drawn. A picture drawn at one
  // size again and again (at rest) gets a raster of exactly that size; sizes passed
  // through once (a dialog growing) use a raster a step larger, drawn scaled.
  class Art {
    constructor(onLoaded) {
      this.names = [];
      this.images = new Map();
      this.rasters = new Map();
      this.asks = new Map();
      this.loading = 0;
      this.onLoaded = onLoaded;
      this.frame = 0;
    }

    name(id, name) { this.names[id] = name; }

    image(id) {
      let entry = this.images.get(id);
      if (entry) return entry;
      const img = new Image();
      entry = { img, ready: false };
      this.images.set(id, entry);
      this.loading++;
      const done = () => { this.loading--; if (this.loading === 0) this.onLoaded(); };
      img.onload = () => { entry.ready = img.naturalWidth > 0 && img.naturalHeight > 0; done(); };
      img.onerror = () => { console.warn(`art: cannot load art/${this.names[id]}.svg`); entry.failed = true; done(); };
      img.src = `art/${this.names[id]}.svg`;
      return entry;
    }

    static step(needed) {
      const s = Math.pow(2, 0.25);
      return Math.pow(s, Math.ceil(Math.log(needed) / Math.log(s) - 1e-4));
    }

    raster(id, entry, w, h, grey, tint) {
      const exactKey = `${id}|${grey}|${tint}|${w}x${h}`;
      let r = this.rasters.get(exactKey);
      if (!r) {
        const asked = (this.asks.get(exactKey) || 0) + 1;
        this.asks.set(exactKey, asked);
        if (asked >= 3) {
          r = this.make(entry, w, h, grey, tint);
          this.rasters.set(exactKey, r);
        } else {
          const img = entry.img;
          const scale = Art.step(Math.max(w / img.naturalWidth, h / img.naturalHeight, 1e-3));
          const sw = Math.max(1, Math.ceil(img.naturalWidth * scale));
          const sh = Math.max(1, Math.ceil(img.naturalHeight * scale));
          const stepKey = `${id}|${grey}|${tint}|step${sw}x${sh}`;
          r = this.rasters.get(stepKey);
          if (!r) {
            r = this.make(entry, sw, sh, grey, tint);
            this.rasters.set(stepKey, r);
          }
        }
      }
      r.used = this.frame;
      return r.canvas;
    }

    make(entry, w, h, grey, tint) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const x = c.getContext('2d', { willReadFrequently: grey });
      x.drawImage(entry.img, 0, 0, w, h);
      if (grey) {
        // The same weights as the desktop's grey look.
        const data = x.getImageData(0, 0, w, h);
        const p = data.data;
        for (let i = 0; i < p.length; i += 4) {
          const lum = (p[i] * 77 + p[i + 1] * 150 + p[i + 2] * 29) >> 8;
          p[i] = p[i + 1] = p[i + 2] = lum;
        }
        x.putImageData(data, 0, 0);
      }
      if (tint !== 'ffffff') {
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = `#${tint}`;
        x.fillRect(0, 0, w, h);
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(entry.img, 0, 0, w, h);
      }
      return { canvas: c, used: this.frame };
    }

    // Once a frame drawn: forgets rasters and counts not used for a while.
    endFrame() {
      this.frame++;
      if (this.frame % 600 !== 0) return;
      for (const [key, r] of this.rasters) if (this.frame - r.used > 600) this.rasters.delete(key);
      this.asks.clear();
    }

    clear() { this.rasters.clear(); this.asks.clear(); }
  }

  // Sound through Web Audio, allowed once the player has touched the page.
  class Sound {
    constructor() {
      this.context = null;
      this.clips = new Map();
      this.music = null;
      this.paused = false;
      this.hidden = document.hidden;
    }

    allowed() { return this.context !== null; }

    unlock() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!this.context) this.context = new Context();
      this.apply();
    }

    apply() {
      if (!this.context) return;
      if (this.paused || this.hidden) this.context.suspend();
      else this.context.resume();
    }

    addClip(name, samples, rate) {
      if (!this.context) return;
      const buffer = this.context.createBuffer(1, samples.length, rate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; i++) channel[i] = samples[i] / 32768;
      this.clips.set(name, buffer);
    }

    start(name, loop, volume) {
      const buffer = this.clips.get(name);
      if (!buffer || !this.context) return null;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      const gain = this.context.createGain();
      gain.gain.value = volume;
      source.connect(gain).connect(this.context.destination);
      source.start();
      return source;
    }

    playMusic(name, loop, volume) {
      this.stopMusic();
      this.music = this.start(name, loop !== 0, volume);
    }

    stopMusic() {
      if (!this.music) return;
      this.music.stop();
      this.music.disconnect();
      this.music = null;
    }

    playEffect(name, volume) { this.start(name, false, volume); }
    setPaused(paused) { this.paused = paused; this.apply(); }
    setHidden(hidden) { this.hidden = hidden; this.apply(); }
  }

  // The settings folder's files in the browser's storage, one entry per file. Each
  // entry is replaced whole, so a file is there in full or not at all, as on a disk.
  class Storage {
    constructor() {
      this.prefix = 'tidewell-pop:';
      this.kept = new Map();
      this.failed = false;
    }

    static toText(bytes) {
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return text;
    }

    static toBytes(text) {
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 255;
      return bytes;
    }

    restore(FS, folder) {
      const start = `${this.prefix}${folder}/`;
      try {
        for (let i = 0; i < localStorage.length; i++) {
          const key = localStorage.key(i);
          if (!key.startsWith(start)) continue;
          const text = localStorage.getItem(key);
          FS.writeFile(`${folder}/${key.slice(start.length)}`, Storage.toBytes(text));
          this.kept.set(key, text);
        }
      } catch (e) {
        this.report(`cannot be read (${e.message}); the game starts with no progress`);
      }
    }

    keep(FS, folder) {
      const start = `${this.prefix}${folder}/`;
      const present = new Set();
      try {
        for (const name of FS.readdir(folder)) {
          const path = `${folder}/${name}`;
          // Writes in progress are never read back, so they are not kept.
          if (name.endsWith('.tmp') || !FS.isFile(FS.stat(path).mode)) continue;
          const key = start + name;
          present.add(key);
          const text = Storage.toText(FS.readFile(path));
          if (this.kept.get(key) === text) continue;
          localStorage.setItem(key, text);
          this.kept.set(key, text);
        }
        for (const key of [...this.kept.keys()]) {
          if (present.has(key)) continue;
          localStorage.removeItem(key);
          this.kept.delete(key);
        }
        this.failed = false;
      } catch (e) {
        this.report(`cannot be written (${e.message}); progress is kept only while the page is open`);
      }
    }

    report(what) {
      if (this.failed) return;
      this.failed = true;
      console.warn(`settings: the browser's storage ${what}`);
    }
  }

  class Page {
    constructor() {
      this.art = new Art(() => this.redraw());
      this.sound = new Sound();
      this.storage = new Storage();
      this.widths = new Map();
      this.fontReady = false;
      this.missing = false;
      this.area = null;
      this.framesDrawn = 0;
      this.firstFrameMs = -1;
      this.busyMs = 0;
      this.pixelsDrawn = 0;
      this.ticks = 0;
      this.sleeps = 0;
      // The module's calls work once its main has run and handed over the frames.
      this.started = false;
      // No animation frame is asked for while nothing moves; input or a due time wakes it.
      this.sleeping = false;
      this.hidden = false;
      this.wakeTimer = 0;
    }

    // Before anything is handed to the game after a sleep: the steps slept through run
    // first. A hidden page is woken by becoming visible, with no catch-up.
    wake() {
      if (!this.started || !this.sleeping || this.hidden) return;
      this.sleeping = false;
      clearTimeout(this.wakeTimer);
      Module._tw_wake(performance.now());
      requestAnimationFrame(this.tick);
    }

    sleepUntil(time) {
      this.sleeping = true;
      this.sleeps++;
      if (Number.isFinite(time)) this.wakeTimer = setTimeout(() => this.wake(), Math.max(0, time - performance.now()));
    }

    spriteName(id, name) { this.art.name(id, name); }

    redraw() {
      if (!this.started) return;
      this.wake();
      Module._tw_redraw();
    }

    frameBegin(width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      this.missing = !this.fontReady;
    }

    areaBegin(x, y, w, h) {
      this.area = [x, y, w, h];
      this.pixelsDrawn += w * h;
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
      ctx.fillStyle = background;
      ctx.fillRect(x, y, w, h);
    }

    areaEnd() { ctx.restore(); }

    frameEnd() {
      this.art.endFrame();
      this.framesDrawn++;
      if (this.firstFrameMs < 0 && !this.missing) {
        this.firstFrameMs = performance.now();
        performance.mark('tidewell-first-frame');
      }
      if (this.widths.size > 2000) this.widths.clear();
    }

    // Clips to the command's own clip where it is smaller than the area's.
    clip(x, y, w, h) {
      const a = this.area;
      if (x <= a[0] && y <= a[1] && x + w >= a[0] + a[2] && y + h >= a[1] + a[3]) return false;
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
      return true;
    }

    picture(id, x, y, w, h, angle, flipX, flipY, r, g, b, a, grey, fill, preserve, cx, cy, cw, ch) {
      if (id === 0) {
        const clipped = this.clip(cx, cy, cw, ch);
        ctx.fillStyle = colour(r, g, b, a);
        ctx.fillRect(x, y, w * fill, h);
        if (clipped) ctx.restore();
        return;
      }
      const entry = this.art.image(id);
      if (!entry.ready) {
        if (!entry.failed) this.missing = true;
        return;
      }
      if (preserve) {
        const img = entry.img;
        const scale = Math.min(w / img.naturalWidth, h / img.naturalHeight);
        const pw = img.naturalWidth * scale, ph = img.naturalHeight * scale;
        x += (w - pw) / 2;
        y += (h - ph) / 2;
        w = pw;
        h = ph;
      }
      const pw = Math.round(w), ph = Math.round(h);
      if (pw <= 0 || ph <= 0) return;
      const hex = (v) => Math.min(255, Math.max(0, Math.round(v * 255))).toString(16).padStart(2, '0');
      const raster = this.art.raster(id, entry, pw, ph, grey !== 0, hex(r) + hex(g) + hex(b));
      if (raster.width === pw && raster.height === ph) {
        x = Math.round(x);
        y = Math.round(y);
        w = pw;
        h = ph;
      }
      const sw = fill < 1 ? Math.max(1, Math.round(raster.width * fill)) : raster.width;
      const clipped = this.clip(cx, cy, cw, ch);
      ctx.globalAlpha = a;
      if (angle === 0 && !flipX && !flipY) {
        ctx.drawImage(raster, 0, 0, sw, raster.height, x, y, w * fill, h);
      } else {
        ctx.save();
        ctx.translate(x + w / 2, y + h / 2);
        ctx.rotate((angle * Math.PI) / 180);
        ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
        ctx.drawImage(raster, 0, 0, sw, raster.height, -w / 2, -h / 2, w * fill, h);
        ctx.restore();
      }
      ctx.globalAlpha = 1;
      if (clipped) ctx.restore();
    }

    width(text, font) {
      const key = `${font}|${text}`;
      let w = this.widths.get(key);
      if (w === undefined) {
        ctx.font = font;
        w = ctx.measureText(text).width;
        this.widths.set(key, w);
      }
      return w;
    }

    // Greedy word wrap of each line into lines no wider than `limit`.
    wrapLines(lines, font, limit) {
      const out = [];
      for (const line of lines) {
        let current = '';
        for (const word of line.split(' ')) {
          const next = current ? `${current} ${word}` : word;
          if (current && this.width(next, font) > limit) {
            out.push(current);
            current = word;
          } else {
            current = next;
          }
        }
        out.push(current);
      }
      return out;
    }

    // Laid out as the desktop lays out its labels: too wide for its box, a label breaks
    // into lines if they fit the height, else it shrinks.
    label(text, x, y, w, h, angle, r, g, b, a, pixels, alignment, bold, wrap, cx, cy, cw, ch) {
      const column = alignment % 3;
      const row = Math.floor(alignment / 3);
      const weight = bold ? 'bold ' : '';
      let font = `${weight}${pixels}px ${fontFamily}`;
      let lines = text.split('\n');
      const natural = Math.max(...lines.map((l) => this.width(l, font)));
      const boxW = Math.floor(w);
      if (wrap && boxW > 0 && natural > boxW) {
        const count = Math.ceil(natural / boxW);
        const breaks = text.includes('\n');
        const spaces = text.includes(' ');
        if (breaks || (spaces && count * Math.round(pixels * lineHeight) <= h * 1.05)) {
          lines = this.wrapLines(lines, font, boxW);
        } else {
          pixels = Math.max(1, Math.floor((pixels * boxW) / natural));
          font = `${weight}${pixels}px ${fontFamily}`;
        }
      }
      const step = Math.round(pixels * lineHeight);
      const widths = lines.map((l) => this.width(l, font));
      const blockW = Math.max(...widths);
      const blockH = step * lines.length;
      let bx = x + (w - blockW) / 2;
      let by = y + (h - blockH) / 2;
      if (column === 0) bx = x;
      if (column === 2) bx = x + w - blockW;
      if (row === 0) by = y;
      if (row === 2) by = y + h - blockH;
      const clipped = this.clip(cx, cy, cw, ch);
      ctx.save();
      if (angle !== 0) {
        ctx.translate(bx + blockW / 2, by + blockH / 2);
        ctx.rotate((angle * Math.PI) / 180);
        ctx.translate(-(bx + blockW / 2), -(by + blockH / 2));
      }
      ctx.font = font;
      ctx.textBaseline = 'alphabetic';
      ctx.fillStyle = colour(r, g, b, a);
      lines.forEach((line, i) => {
        let lx = bx;
        if (column === 1) lx = bx + (blockW - widths[i]) / 2;
        if (column === 2) lx = bx + blockW - widths[i];
        ctx.fillText(line, lx, by + i * step + Math.round(pixels * ascent));
      });
      ctx.restore();
      if (clipped) ctx.restore();
    }

    openUrl(url) {
      // A new tab, so that the game stays where it was.
      // Without 'noopener', which would hide whether a blocker stopped it.
      const opened = window.open(url, '_blank');
      if (opened) opened.opener = null;
      else console.warn(`the browser did not open ${url}`);
    }

    share(text, subject, title) {
      const mail = () => {
        const link = document.createElement('a');
        link.href = `mailto:?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(text)}`;
        link.click();
      };
      if (navigator.share) {
        navigator.share({ title: title || subject, text }).catch((e) => { if (e.name !== 'AbortError') mail(); });
      } else {
        mail();
      }
    }

    log(level, line) {
      if (level === 2) console.error(line);
      else if (level === 1) console.warn(line);
      else console.info(line);
    }

    // Back on the welcome screen quits: past the page's own history entry, to where the
    // player came from; an installed game with nowhere to go back to closes.
    quit() {
      this.leaving = true;
      if (history.length > 2) history.go(-2);
      else window.close();
    }

    startFrames() {
      this.started = true;
      fit();
      // The browser's back button or gesture is the game's back key: an entry of the
      // page's own takes it, and is put back each time.
      history.pushState({ tidewellBack: true }, '');
      window.addEventListener('popstate', () => {
        if (this.leaving) return;
        this.wake();
        Module._tw_back();
        history.pushState({ tidewellBack: true }, '');
      });
      window.addEventListener('keydown', (e) => {
        if (e.key !== 'Escape' || e.repeat) return;
        this.wake();
        Module._tw_back();
      });
      this.tick = (time) => {
        const start = performance.now();
        const next = Module._tw_animation_frame(time);
        this.busyMs += performance.now() - start;
        this.ticks++;
        if (next <= time) requestAnimationFrame(this.tick);
        else this.sleepUntil(next);
      };
      requestAnimationFrame(this.tick);
    }
  }

  const page = new Page();

  // The canvas fills the viewport in device pixels, through rotation and resizing.
  function canvasSize() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(window.innerWidth * ratio)), Math.max(1, Math.round(window.innerHeight * ratio))];
  }
  // The size the game was last told: a pointer maps to it even before the canvas
  // itself takes the new size with the next frame drawn.
  let reported = canvasSize();
  function fit() {
    reported = canvasSize();
    if (!page.started) return;
    page.wake();
    Module._tw_resize(reported[0], reported[1]);
  }
  window.addEventListener('resize', fit);
  if (window.screen && screen.orientation) screen.orientation.addEventListener('change', fit);

  // One pointer: the first finger down (or the mouse) until it lifts; others are ignored.
  let active = null;
  function at(e) {
    const rect = canvas.getBoundingClientRect();
    return [((e.clientX - rect.left) * reported[0]) / rect.width, ((e.clientY - rect.top) * reported[1]) / rect.height];
  }
  function feed(kind, e, steps) {
    if (!page.started) return;
    const [x, y] = at(e);
    page.wake();
    Module._tw_pointer(kind, x, y, steps || 0);
  }
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    page.sound.unlock();
    if (active !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    active = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    feed(0, e);
  });
  canvas.addEventListener('pointermove', (e) => {
    // A mouse is followed without a button too, as on the desktop.
    if (e.pointerId === active || (active === null && e.pointerType === 'mouse')) feed(1, e);
  });
  const lift = (e) => {
    if (e.pointerId !== active) return;
    page.sound.unlock();
    active = null;
    feed(2, e);
  };
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (active !== null) return;
    const steps = -Math.sign(e.deltaY) * Math.max(1, Math.round(Math.abs(e.deltaY) / 100));
    feed(3, e, steps);
  }, { passive: false });
  // No scrolling, zooming, selection or long-press menu while playing.
  for (const type of ['touchstart', 'touchmove', 'gesturestart', 'dblclick', 'contextmenu'])
    canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });

  const hide = (hidden) => {
    page.sound.setHidden(hidden);
    if (!page.started) return;
    page.hidden = hidden;
    Module._tw_hidden(hidden ? 1 : 0);
    if (!hidden) page.wake();
  };
  document.addEventListener('visibilitychange', () => hide(document.hidden));
  window.addEventListener('pagehide', () => hide(true));

  document.fonts.load(`10px ${fontFamily}`).then(() => document.fonts.load(`bold 10px ${fontFamily}`)).finally(() => {
    page.fontReady = true;
    page.widths.clear();
    page.redraw();
  });

  const size = reported;
  canvas.width = size[0];
  canvas.height = size[1];
  window.Module = {
    page,
    canvas,
    arguments: [String(size[0]), String(size[1])].concat(testMode && params.has('seed') ? [params.get('seed')] : []),
    print: (line) => console.info(line),
    printErr: (line) => console.warn(line),
  };

  if (testMode) {
    // What the browser test reads: the simulator's state line, where the buttons and
    // cells are (in CSS pixels), and the frame counters.
    window.tidewell = {
      ready: () => typeof Module._tw_state_line === 'function' && page.framesDrawn > 0,
      state: () => JSON.parse(Module.UTF8ToString(Module._tw_state_line())),
      ui: () => {
        const ratio = canvas.width / canvas.getBoundingClientRect().width;
        const report = JSON.parse(Module.UTF8ToString(Module._tw_ui_report()));
        for (const b of report.buttons) { b.x /= ratio; b.y /= ratio; }
        report.cells = report.cells.map((row) => row.map(([x, y]) => [x / ratio, y / ratio]));
        return report;
      },
      botMove: () => JSON.parse(Module.UTF8ToString(Module._tw_bot_move())),
      stats: () => ({
        framesDrawn: page.framesDrawn, ticks: page.ticks, sleeps: page.sleeps, busyMs: page.busyMs, firstFrameMs: page.firstFrameMs,
        screensDrawn: page.pixelsDrawn / (canvas.width * canvas.height),
        canvas: [canvas.width, canvas.height],
      }),
    };
  }

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`offline play is not available: ${e.message}`));
  }
})();
