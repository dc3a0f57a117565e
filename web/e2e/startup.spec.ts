import { expect, test } from './fixtures';
import { openEditor } from './fixtures/page';

test('smoke', async ({ page, bridge }) => {
  await openEditor(page, bridge);
  await page.screenshot({ path: '/tmp/g-shot.png' });
  console.log(JSON.stringify(await bridge.calls(), null, 1).slice(0, 3000));
});
