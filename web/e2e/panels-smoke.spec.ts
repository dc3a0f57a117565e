import { test } from './fixtures';
import { openWithPanel } from './panels-kit';

test('smoke', async ({ page, bridge }) => {
  await openWithPanel(page, bridge);
  await page.waitForTimeout(500);
  await page.screenshot({ path: '/tmp/h/everything.png' });
});
