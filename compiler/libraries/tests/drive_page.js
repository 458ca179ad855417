/* Drives a test page in Debian's chromium: waits for the page's program, runs
   the steps the test sends (JSON on argv; then the screenshot path and
   the page's ready test), and prints one JSON report with each
   step's answer and the debug lines the page wrote. Run by gui_browser_test.py. */
const { chromium } = require('playwright-core');

const [pageUrl, stepsJson, screenshotPath, readyTest = 'window.showcaseReady === true'] = process.argv.slice(2);
const steps = JSON.parse(stepsJson);

async function runStep(page, step) {
  switch (step.do) {
    case 'eval': return await page.evaluate(step.code);
    case 'click': await page.click(step.selector); return null;
    case 'hover': await page.hover(step.selector); return null;
    case 'dblclick': await page.dblclick(step.selector); return null;
    case 'rightclick': await page.click(step.selector, { button: 'right' }); return null;
    case 'rightpress': {
      // A right button press and its release, with the page's answer to the press in between.
      const box = await page.locator(step.selector).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down({ button: 'right' });
      await page.waitForTimeout(30);
      await page.mouse.up({ button: 'right' });
      return null;
    }
    case 'type': await page.click(step.selector); await page.keyboard.type(step.text); return null;
    case 'drag': {
      const box = await page.locator(step.selector).boundingBox();
      const x = box.x + box.width / 2, y = box.y + box.height / 2;
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.mouse.move(x + step.dx, y + step.dy, { steps: 5 });
      await page.mouse.up();
      return null;
    }
    case 'press': await page.keyboard.press(step.key); return null;
    case 'fill': await page.fill(step.selector, step.text); await page.keyboard.press(step.then); return null;
    case 'choosefiles': {
      // Clicks what opens the browser's file picker and picks the files; answers whether it took several.
      const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }), page.click(step.selector)]);
      await chooser.setFiles(step.files);
      return chooser.isMultiple();
    }
    case 'waitfor': await page.waitForSelector(step.selector, { timeout: 10000 }); return null;
    case 'wait': await page.waitForTimeout(step.ms); return null;
    case 'screenshot': await page.screenshot({ path: screenshotPath }); return screenshotPath;
    default: throw new Error('unknown step ' + step.do);
  }
}

(async () => {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--allow-file-access-from-files'],
  });
  const report = { answers: [], debug: [], errors: [] };
  try {
    const page = await browser.newPage({ viewport: { width: 800, height: 720 } });
    // The debugger's bridge, as the IDE's web view binds it: debug texts become
    // console lines, the program's errors the report's.
    await page.addInitScript(() => {
      window.mallowDebugLines = [];
      window.mallowDebug = (message) => {
        if (message.command === 5) {
          window.mallowDebugLines.push(message.text);
          console.log('DEBUG ' + message.text);
        } else if (message.command === 8) {
          console.log('PROGRAM ERROR at ' + message.lineId + ': ' + message.text);
        }
      };
    });
    page.on('console', (message) => {
      const text = message.text();
      if (text.startsWith('DEBUG ')) report.debug.push(text.slice(6));
      if (text.startsWith('PROGRAM ERROR ')) report.errors.push(text);
    });
    page.on('pageerror', (error) => report.errors.push(String(error)));
    await page.goto(pageUrl);
    try {
      await page.waitForFunction(readyTest, null, { timeout: 10000 });
    } catch (error) {
      report.errors.push('the page never got ready: ' + String(error).split('\n')[0]);
      return;
    }
    for (const step of steps) {
      try {
        report.answers.push(await runStep(page, step));
      } catch (error) {
        report.answers.push(null);
        report.errors.push(step.do + ': ' + String(error).split('\n')[0]);
      }
    }
  } finally {
    await browser.close();
    console.log(JSON.stringify(report));
  }
})().catch((error) => { console.error(String(error)); process.exit(2); });
