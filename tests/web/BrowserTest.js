// The web build played in headless Chromium (WebGL 2 on its software
// rasterizer), page and promotion served by promo-server on loopback:
// the download's size, pictures that are not blank, touch on the move
// stick moving the hero, the bot winning mission 1 from launch, and the
// coins it won surviving a reload. It reports the first mission frame's
// time and the drawn frame's. Any failure prints the page's console.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const kDownloadBudget = 30 * 1024 * 1024;
const kFirstFrameBudgetMs = 5000;
const kViewport = {width: 1280, height: 720, hasTouch: true};

function option(name) {
  const i = process.argv.indexOf('--' + name);
  if (i < 0 || i + 1 >= process.argv.length) throw new Error('BrowserTest: --' + name + ' is needed');
  return process.argv[i + 1];
}

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok: ' : 'FAILED: ') + what);
  if (!ok) failures.push(what);
}

// A PNG's pixels (8-bit RGB or RGBA, as Chromium writes them).
function decodePng(bytes) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('ascii', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = (line[x] + predictor) & 255;
    }
  }
  return {width, height, channels, pixels};
}

// Not blank: many colours, and a spread of brightness across the picture.
function describePicture(png) {
  const colours = new Set();
  let sum = 0, sumSquares = 0, count = 0;
  for (let i = 0; i < png.pixels.length; i += png.channels * 7) {
    const r = png.pixels[i], g = png.pixels[i + 1], b = png.pixels[i + 2];
    colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    const luma = (r * 3 + g * 6 + b) / 10;
    sum += luma;
    sumSquares += luma * luma;
    ++count;
  }
  const mean = sum / count;
  return {colours: colours.size, spread: Math.sqrt(Math.max(0, sumSquares / count - mean * mean))};
}

async function checkPicture(page, out, name) {
  const file = path.join(out, name + '.png');
  await page.screenshot({path: file});
  const seen = describePicture(decodePng(fs.readFileSync(file)));
  check(seen.colours >= 40 && seen.spread >= 12,
        `${name}: the picture is not blank (${seen.colours} colours, brightness spread ${seen.spread.toFixed(1)}; ${file})`);
}

function startServer(promoServer, web, work) {
  const ready = path.join(work, 'ready');
  const server = spawn(promoServer, ['--no-https', '--web-root', web, '--ready-file', ready], {stdio: 'inherit'});
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const poll = setInterval(() => {
      if (fs.existsSync(ready) && fs.readFileSync(ready, 'utf8').includes('--catalog')) {
        clearInterval(poll);
        const base = fs.readFileSync(ready, 'utf8').split(/\s+/)[1];
        resolve({server, base});
      } else if (Date.now() - started > 10000 || server.exitCode !== null) {
        clearInterval(poll);
        reject(new Error('promo-server did not start'));
      }
    }, 50);
  });
}

class GamePage {
  constructor(page, base) {
    this.page = page;
    this.base = base;
    this.lines = [];
    page.on('console', (message) => this.lines.push(message.text()));
    page.on('pageerror', (error) => this.lines.push('pageerror: ' + (error.stack || error.message)));
  }
  async open(query) {
    this.from = this.lines.length;
    await this.page.goto(this.base + '/?' + query, {waitUntil: 'load'});
  }
  // The first line of this page load that matches, within `seconds`.
  async waitFor(pattern, seconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const found = this.lines.slice(this.from).map((line) => line.match(pattern)).find(Boolean);
      if (found) return found;
      if (this.lines.slice(this.from).some((line) => line.startsWith('pageerror:')))
        throw new Error('the page failed while waiting for ' + pattern);
      if (Date.now() > until) throw new Error(`no console line ${pattern} within ${seconds} s`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  // The --dump the run wrote, once it has ended.
  async dump(seconds) {
    await this.page.waitForFunction('window.gameExit !== undefined', {timeout: seconds * 1000, polling: 200});
    return JSON.parse(await this.page.evaluate('window.gameDump'));
  }
}

function objectAt(dump, objectPath) {
  const found = dump.objects.find((o) => o.path === objectPath);
  if (!found) throw new Error('no ' + objectPath + ' in the dump');
  return found;
}

function coinsIn(dump) {
  const text = objectAt(dump, 'Canvas/Coins').components.find((c) => c.type === 'Text');
  return Number(text.fields.text);
}

function heroPosition(dump) { return objectAt(dump, 'Heroes/Basalt').position; }

async function touchDrag(page, from, to, holdMs) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let step = 1; step <= 5; ++step)
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5);
  await new Promise((resolve) => setTimeout(resolve, holdMs));
  await page.touchscreen.touchEnd();
}

async function tap(page, at) {
  await page.touchscreen.touchStart(at.x, at.y);
  await new Promise((resolve) => setTimeout(resolve, 150));
  await page.touchscreen.touchEnd();
}

async function play(game, out) {
  const page = game.page;

  await game.open('scene=MainScene');
  await game.waitFor(/first frame of scene 'MainScene'/, 60);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await checkPicture(page, out, 'main-menu');

  // Nothing touched: where the hero stands, and the coins so far.
  await game.open('mission=1&seconds=6&dump=/tmp/still.json');
  const first = await game.waitFor(/first frame of scene 'Mission' at (\d+) ms/, 60);
  const firstMs = Number(first[1]);
  // A time is reported against its budget, never a reason to fail: a busy
  // machine is no fault of the game.
  console.log(`first mission frame ${firstMs} ms after the page started: ` +
              `${firstMs <= kFirstFrameBudgetMs ? 'within' : 'OVER'} the budget of ${kFirstFrameBudgetMs} ms`);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await checkPicture(page, out, 'mission-1');
  const still = await game.dump(60);
  const frames = await game.waitFor(/Render: \d+ frames at [\d.]+ ms on average.*/, 5);
  console.log('the browser\'s drawn mission frame (instructions up, 1280x720): ' + frames[0]);
  const start = heroPosition(still);
  const coinsBefore = coinsIn(still);

  // Touch: PLAY on the instructions, then the move stick pushed up for a while.
  await game.open('mission=1&seconds=12&dump=/tmp/moved.json');
  await game.waitFor(/first frame of scene 'Mission'/, 60);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await tap(page, {x: 640, y: 526});
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await touchDrag(page, {x: 153, y: 567}, {x: 153, y: 480}, 4000);
  const moved = heroPosition(await game.dump(60));
  const distance = Math.hypot(moved[0] - start[0], moved[2] - start[2]);
  check(distance > 3, `touch on the move stick moved the hero ${distance.toFixed(1)} m`);

  // The bot plays from launch, through the buttons, and wins mission 1.
  await game.open('autoplay&missions=1');
  await game.waitFor(/enemy defeated/, 600);
  await checkPicture(page, out, 'mission-1-play');
  const won = await game.waitFor(/mission won/, 600);
  check(Boolean(won), 'the bot won mission 1 in the browser: ' + won[0]);
  const earnedLine = await game.waitFor(/victory, (\d+) coins earned/, 5);
  const earned = Number(earnedLine[1]);
  await game.waitFor(/game: exit 0/, 60);
  // The saves reach IndexedDB asynchronously after the run's end.
  await new Promise((resolve) => setTimeout(resolve, 2000));

  await game.open('mission=1&seconds=2&dump=/tmp/after.json');
  const coinsAfter = coinsIn(await game.dump(60));
  check(coinsAfter === coinsBefore + earned,
        `after a reload the coins are ${coinsAfter} (${coinsBefore} before, ${earned} won)`);
}

async function main() {
  const web = option('web');
  const out = option('out');
  fs.mkdirSync(out, {recursive: true});

  let compressed = 0;
  for (const file of ['game.wasm', 'game.js', 'game.data'])
    compressed += zlib.gzipSync(fs.readFileSync(path.join(web, file)), {level: 9}).length;
  check(compressed <= kDownloadBudget, `compressed download ${(compressed / 1048576).toFixed(1)} MB (budget 30 MB)`);

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-'));
  const {server, base} = await startServer(option('promo-server'), web, work);
  const browser = await puppeteer.launch({
    executablePath: option('chromium'),
    headless: 'new',
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           `--window-size=${kViewport.width},${kViewport.height}`],
  });
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  const game = new GamePage(page, base);
  try {
    await play(game, out);
  } catch (error) {
    check(false, error.message);
  } finally {
    if (failures.length > 0) console.log('the page console:\n  ' + game.lines.join('\n  '));
    await browser.close();
    server.kill();
    fs.rmSync(work, {recursive: true, force: true});
  }
  process.exit(failures.length > 0 ? 1 : 0);
}

main().catch((error) => {
  console.log('FAILED: ' + error.stack);
  process.exit(1);
});
