import adapter from '@sveltejs/adapter-static';
import { vitePreprocess } from '@sveltejs/vite-plugin-svelte';
import { withRoutePreload } from './routePreload.js';

// Each build writes its site to a folder of its own (scripts/build-web.sh).
const out = process.env.VYR_WEB_OUT ?? 'build';

/** @type {import('@sveltejs/kit').Config} */
export default {
  preprocess: vitePreprocess(),
  kit: {
    adapter: withRoutePreload(adapter({ pages: out, assets: out, fallback: 'index.html', strict: true }), out),
    // A fixed name keeps two builds of the same sources byte-identical.
    version: { name: '0.3.2' },
    output: { bundleStrategy: 'split' },
    // The page tests and their configuration are type-checked with the rest.
    typescript: {
      config: (config) => ({ ...config, include: [...config.include, '../e2e/**/*.ts'] })
    }
  }
};
