#!/usr/bin/env node
// The page in Debian's headless chromium (WebGL 2 on SwiftShader) from a local server: the
// autoplay driver plays level 1 (?autoplay=1), the page reports the outcome, a screenshot shows
// the game, and the level reached is still there after a reload. Prints the figures as JSON.
// Usage: node page-test.js URL OUT_FOLDER
'use strict';
const path = require('path');
const puppeteer = require(path.join(__dirname, 'node_modules', 'puppeteer-core'));

const [url, out] = process.argv.slice(2);
const timeoutMs = 300000;

function fail(message) {
  console.error('test-web: ' + message);
  process.exit(1);
}

async function storedLevel(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('hordeline:/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('entries')) return resolve(null);
      const get = db.transaction('entries').objectStore('entries').get('LevelCounter');
      get.onsuccess = () => resolve(get.result ? get.result.value : null);
      get.onerror = () => reject(get.error);
    };
  }));
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    // A phone's screen: 390 x 844 CSS pixels at 2 device pixels each.
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    let transferred = 0;
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    client.on('Network.loadingFinished', (e) => { transferred += e.encodedDataLength; });

    const start = Date.now();
    await page.goto(url + '?autoplay=1&seed=1', { waitUntil: 'load' });
    await page.waitForFunction(() => window.hordeline && (window.hordeline.firstFrame || window.hordeline.errors.length),
                               { timeout: timeoutMs });
    const first = await page.evaluate(() => ({ firstFrame: window.hordeline.firstFrame, errors: window.hordeline.errors }));
    if (!first.firstFrame) fail('the game did not start: ' + first.errors.join('; '));
    const firstFrameMs = first.firstFrame;  // from navigation start

    // Frame rate over a few seconds of play, then the rest of the level.
    const f0 = await page.evaluate(() => [window.hordeline.frames, performance.now()]);
    await new Promise((r) => setTimeout(r, 5000));
    const f1 = await page.evaluate(() => [window.hordeline.frames, performance.now()]);
    const fps = (f1[0] - f0[0]) / ((f1[1] - f0[1]) / 1000);
    await page.screenshot({ path: path.join(out, 'web-playing.png') });
    // The frame holds a picture, not one colour: distinct colours in a grid of samples.
    const colours = await page.evaluate(() => {
      const game = document.getElementById('canvas'), c = document.createElement('canvas');
      c.width = 64; c.height = 64;
      const g = c.getContext('2d');
      g.drawImage(game, 0, 0, 64, 64);
      const d = g.getImageData(0, 0, 64, 64).data, seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) + ',' + (d[i + 1] >> 4) + ',' + (d[i + 2] >> 4));
      return seen.size;
    });
    if (colours < 8) fail('the game\'s frame is nearly one colour (' + colours + ' colours)');

    await page.waitForFunction(() => window.hordeline.outcomes.length > 0 || window.hordeline.errors.length > 0,
                               { timeout: timeoutMs, polling: 500 });
    const report = await page.evaluate(() => ({ outcomes: window.hordeline.outcomes, errors: window.hordeline.errors }));
    if (report.outcomes.length === 0) fail('no outcome: ' + report.errors.join('; '));
    const levelMs = Date.now() - start;
    await page.waitForFunction(() => window.hordeline.autoplayDone, { timeout: timeoutMs });
    await new Promise((r) => setTimeout(r, 1500));  // the next level's screen
    await page.screenshot({ path: path.join(out, 'web-after-level.png') });
    const levelBefore = await storedLevel(page);
    const pageBytes = transferred;  // the first load and what the game fetched since

    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.hordeline && window.hordeline.firstFrame, { timeout: timeoutMs });
    await new Promise((r) => setTimeout(r, 1500));
    const levelAfter = await storedLevel(page);
    await page.screenshot({ path: path.join(out, 'web-reloaded.png') });
    const reloadErrors = await page.evaluate(() => window.hordeline.errors);

    console.log(JSON.stringify({
      outcome: report.outcomes[0], firstFrameMs: Math.round(firstFrameMs), fps: Math.round(fps * 10) / 10,
      levelSeconds: Math.round(levelMs / 100) / 10, frameColours: colours, transferredBytes: pageBytes,
      storedLevelBefore: levelBefore, storedLevelAfterReload: levelAfter,
      pageErrors: errors.concat(report.errors, reloadErrors),
    }));
    if (!/^level 1: won/.test(report.outcomes[0])) fail('level 1 was not won: ' + report.outcomes[0]);
    if (!(levelBefore >= 1) || levelAfter !== levelBefore)
      fail('the saved level did not survive the reload: ' + levelBefore + ' then ' + levelAfter);
    if (errors.length) fail('page errors: ' + errors.join('; '));
  } finally {
    await browser.close();
  }
})().catch((e) => fail(e && e.stack || String(e)));
