// What runs inside the page for one measurement, in any engine: fetch the document (not timed),
// then the time from the trigger to the frame that shows the imported, fitted diagram.
//   variant "plain" | "vyr": bpmn-js alone / with our modules, in the bare page
//   variant "page": the built editor, the document handed in as "file:open"
export async function measureInPage(variant, count) {
  const afterPaint = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const settle = async () => {
    await afterPaint();
    await new Promise((done) => setTimeout(done, 300));
  };
  const response = await fetch(`/diagram/${count}`);
  if (variant !== 'page') {
    const xml = await response.text();
    await window.standingModeler(variant).ready;
    await settle();
    return window.paintOnce(variant, xml);
  }
  const bytes = new Uint8Array(await response.arrayBuffer());
  while (!window.__bench?.started()) await new Promise((done) => setTimeout(done, 20));
  await settle();
  const path = `/bench/diagram-${count}.vyr`;
  window.__bench.putFile(path, bytes);
  const start = await window.__bench.open(path);
  await afterPaint();
  return performance.now() - start;
}

/** The URL each variant's measurement starts from. */
export const pageFor = (origin, variant) => (variant === 'page' ? `${origin}/index.html` : `${origin}/bare/index.html`);
